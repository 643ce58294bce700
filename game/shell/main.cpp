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

int RunQuietCommand(const CommandLine& commandLine) {
  // The same signals end a quiet command as a session: at its next wait or
  // read, through its own clean-up (an export puts back what it wrote).
  InstallSignalHandlers();
  try {
    const int code = commandLine.quietCommand == QuietCommand::scores
                         ? RunScoreBulletin(commandLine)
                         : RunLeagueCommand(commandLine);
    // A signal whose wait ended the command's work early (a lock or a busy
    // flag given up) ends it now, its clean-up done.
    EndIfTerminationRequested();
    return code;
  } catch (const SessionEnd& end) {
    if (end.reason != EndReason::terminatedBySignal) return end.exitCode;
    // Ended by a signal: with its clean-up done, the command dies of the
    // signal, so that cron or the script that ran it sees why it stopped.
    signal(end.signalNumber, SIG_DFL);
    raise(end.signalNumber);
    return 128 + end.signalNumber;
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
  const std::uint8_t multitasker = DetectMultitasker();
  return RunFen(commandLine, multitasker);
}
