// thefen: the door's process entry. The command line is read once, here, and
// handed to what runs; signals are routed to the door's shutdown, and the
// multitasker is detected before the game's first statement. A score
// bulletin (--scores) or a league command (--league-out, --league-in), with
// its switches anywhere on the command line, runs and the program ends,
// without a session; a command line the door refuses goes to the session's
// start-up, which answers it before anything is read. Descriptors inherited
// from the BBS are closed: at once for those commands, once the caller's
// line is known for a session.
//
// Every ending reaches this file: a session's as the exit code RunFen
// returns after its shutdown, a quiet command's as its code or as its end
// thrown from a fault or a signal, after the command's own clean-up.
#include <signal.h>

#include <cstdint>

#include "door/session/command_line.h"
#include "door/terminal/multitasker.h"
#include "game/bulletin/score_bulletin.h"
#include "game/league/league_commands.h"
#include "game/shell/main_menu.h"
#include "platform/inherited_descriptors.h"
#include "platform/program_end.h"
#include "platform/program_parameters.h"

namespace {

// With its clean-up done, a command ended by a signal dies of it, so that
// cron or the script that ran it sees why it stopped.
int DieOf(int signalNumber) {
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
  return 128 + signalNumber;
}

int RunQuietCommand(const CommandLine& commandLine) {
  // The same signals end a quiet command as a session: at its next wait or
  // read, through its own clean-up (an export puts back what it wrote).
  InstallSignalHandlers();
  try {
    const int code = commandLine.quietCommand == QuietCommand::scores
                         ? RunScoreBulletin(commandLine)
                         : RunLeagueCommand(commandLine);
    // A signal whose wait or read ended the command's work early (a lock or
    // a busy flag given up, a read stopped by a hang-up) ends it now.
    EndIfTerminationRequested();
    if (HangupSignalled()) return DieOf(SIGHUP);
    return code;
  } catch (const SessionEnd& end) {
    if (end.reason == EndReason::terminatedBySignal) return DieOf(end.signalNumber);
    if (HangupSignalled()) return DieOf(SIGHUP);
    return end.exitCode;
  }
}

}  // namespace

int main(int argc, char** argv) {
  // What the BBS left open is noted before the door opens anything itself;
  // a session closes it once its line is known, a quiet command at once.
  NoteInheritedDescriptors();
  const CommandLine commandLine = ReadCommandLine(ProgramParameters(argc, argv));
  if (RunsQuietCommand(commandLine)) {
    CloseInheritedDescriptors(-1);
    return RunQuietCommand(commandLine);
  }
  InstallSignalHandlers();
  std::uint8_t multitasker = 0;
  try {
    multitasker = DetectMultitasker();
  } catch (const SessionEnd& end) {
    // A termination before the session began: nothing to shut down yet.
    return end.exitCode;
  }
  return RunFen(commandLine, multitasker);
}
