// Program end: EndProgram(code) ends the program from any depth. The
// shutdown routines run once, newest first, then the last routines (the
// sysop's terminal put back), then the process exits with the code. SIGHUP counts as carrier loss
// (a flag the line tests); SIGTERM, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2 and SIGALRM end the program
// with its shutdown at the next wait point; SIGPIPE is ignored, so a write error on the line is
// seen as carrier loss; SIGXFSZ is ignored, so a write past the file-size limit fails with EFBIG.
#pragma once

#include <span>

[[noreturn]] void EndProgram(int code);

// The code EndProgram was called with (0 before it was called), for the
// shutdown routines (the door log records it).
int EndingCode();

// Registers a routine to run at program end, before every routine
// registered earlier.
void RegisterShutdown(void (*routine)());
// Registers a routine to run at program end after every shutdown routine,
// however late it was registered (the sysop's terminal is put back last, with
// the shutdown's own last lines on it). Registering one again does nothing.
void RegisterLastShutdown(void (*routine)());

// Installs the signal handling described above. Called once at program start.
void InstallSignalHandlers();
// The signals that end a wait at once: SIGHUP and every termination signal.
std::span<const int> EndingSignals();

// A hang-up (SIGHUP) has been received, or the sysop's terminal was found
// hung up.
bool HangupSignalled();
// Counts as a hang-up: the presenter found its terminal gone.
void NoteHangup();
// A termination signal has been received; EndProgram(0) runs at the next wait point.
bool TerminationRequested();
// The number of that signal (the first one received); 0 when none.
int TerminationSignal();
// A hang-up or a termination: a wait under way ends at once.
bool EndingSignalled();
// Ends the program with code 0 when a termination has been requested. While
// the shutdown routines run, the program is ending already and this does
// nothing, so that a routine's own waits do not cut it short.
void EndIfTerminationRequested();
// The shutdown routines are running: the program is ending, and its last
// waits (output still going out to the caller, a lock another process holds)
// are to be bounded.
bool ProgramEnding();

// Tests: what EndProgram does after the shutdown routines instead of exiting
// (a test installs a hook that throws ProgramEnded). The hook must not return.
struct ProgramEnded {
  int code;
};
void SetProgramEndHook(void (*hook)(int code));
// Tests: forget every registered shutdown routine and the signal flags.
void ResetProgramEnd();
