// thefen: the door's process entry. The command line is kept for the
// configuration reader, signals are routed to the door's shutdown, and the
// multitasker is detected before the game's first statement. A score
// bulletin (--scores) or a league command (--league-out, --league-in), with
// its switches anywhere on the command line, runs and the program ends,
// without a session; a command line the door refuses goes to the session's
// reader, which answers it before anything is read.
#include "door/session/command_line.h"
#include "door/terminal/multitasker.h"
#include "game/shell/league_commands.h"
#include "game/shell/main_menu.h"
#include "game/shell/score_bulletin.h"
#include "platform/program_end.h"
#include "platform/program_parameters.h"

int main(int argc, char** argv) {
  SetProgramParameters(argc, argv);
  const CommandLine commandLine = ReadCommandLine(ProgramParameters());
  if (RunsQuietCommand(commandLine)) {
    if (commandLine.quietCommand == QuietCommand::scores) return RunScoreBulletin(commandLine);
    return RunLeagueCommand(commandLine);
  }
  InstallSignalHandlers();
  DetectMultitasker();
  RunFen();
}
