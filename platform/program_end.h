// Program end: a session ends by throwing its end (a SessionEnd) from any
// depth; the program's entry catches it and runs the shutdown. This module
// keeps what every layer must know of an ending under way: the ending
// decided so far, whether the end has been thrown (the program is ending and
// its last waits are bounded), and the signals. SIGHUP counts as carrier loss
// (a flag the line tests); SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2 and
// SIGALRM end the session at the next wait point; SIGPIPE is ignored, so a
// write error on the line is seen as carrier loss; SIGXFSZ is ignored, so a
// write past the file-size limit fails with EFBIG.
#pragma once

#include <span>

#include "platform/session_end.h"

// Ends the session for this reason: the end is thrown, and the program is
// ending from here on.
[[noreturn]] void EndSession(EndReason reason, int exitCode = 0);
// Ends the session on a fault with its code. The reason is the ending decided
// before it, else a signal received (a termination, a hang-up as the carrier
// lost), else an error.
[[noreturn]] void EndWithFault(int exitCode);
// Ends the session on a hang-up the code found itself: the ending decided
// before it, else a termination received, else the carrier lost.
[[noreturn]] void EndOnHangup();

// An ending is decided and its farewell is about to go out: the guards of a
// stuck line stand aside, and a signal while the farewell goes out ends the
// session for this reason.
void DecideEnd(EndReason reason);
// An ending has been decided or thrown.
bool EndDecided();
// The end has been thrown: the program is ending, and its last waits (output
// still going out to the caller, a lock another process holds) are to be
// bounded.
bool ProgramEnding();

// Installs the signal handling described above. Called once at program start.
void InstallSignalHandlers();
// The signals that end a wait at once: SIGHUP and every termination signal.
std::span<const int> EndingSignals();

// A hang-up (SIGHUP) has been received, or the sysop's terminal was found
// hung up.
bool HangupSignalled();
// Counts as a hang-up: the presenter found its terminal gone.
void NoteHangup();
// A termination signal has been received; the session ends at the next wait point.
bool TerminationRequested();
// The number of that signal (the first one received); 0 when none.
int TerminationSignal();
// A hang-up or a termination: a wait under way ends at once.
bool EndingSignalled();
// Ends the session when a termination has been requested (terminated by the
// signal, or for the ending decided before it). Once the end has been thrown
// this does nothing, so that the shutdown's own waits do not cut it short.
void EndIfTerminationRequested();

// Tests: forget the ending and the signal flags.
void ResetProgramEnd();
