// thefen: the door's process entry. The command line is read once, here, and
// handed to what runs; signals are routed to the door's shutdown, and the
// multitasker is detected before the game's first statement. A score
// bulletin (--scores) or a league command (--league-out, --league-in), with
// its switches anywhere on the command line, runs and the program ends,
// without a session; a command line the door refuses goes to the session's
// start-up, which answers it before anything is read. Descriptors inherited
// from the BBS are closed: at once for those commands, once the caller's
// line is known for a session.
#include <cstdint>

#include "door/session/command_line.h"
#include "door/terminal/multitasker.h"
#include "game/bulletin/score_bulletin.h"
#include "game/league/league_commands.h"
#include "game/shell/main_menu.h"
#include "platform/inherited_descriptors.h"
#include "platform/program_end.h"
#include "platform/program_parameters.h"

int main(int argc, char** argv) {
  // What the BBS left open is noted before the door opens anything itself;
  // a session closes it once its line is known, a quiet command at once.
  NoteInheritedDescriptors();
  const CommandLine commandLine = ReadCommandLine(ProgramParameters(argc, argv));
  if (RunsQuietCommand(commandLine)) {
    CloseInheritedDescriptors(-1);
    if (commandLine.quietCommand == QuietCommand::scores) return RunScoreBulletin(commandLine);
    return RunLeagueCommand(commandLine);
  }
  InstallSignalHandlers();
  const std::uint8_t multitasker = DetectMultitasker();
  RunFen(commandLine, multitasker);
}
