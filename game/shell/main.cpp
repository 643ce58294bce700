// thefen: the door's process entry. The command line is kept for the
// configuration reader, signals are routed to the door's shutdown, and the
// multitasker is detected before the game's first statement. A score
// bulletin (--scores) or a league command (--league-out, --league-in) runs
// and the program ends, without a session.
#include "door/terminal/multitasker.h"
#include "game/shell/league_commands.h"
#include "game/shell/main_menu.h"
#include "game/shell/score_bulletin.h"
#include "platform/program_end.h"
#include "platform/program_parameters.h"

int main(int argc, char** argv) {
  SetProgramParameters(argc, argv);
  if (IsScoreBulletinCommand(ProgramParameters())) return RunScoreBulletin(ProgramParameters());
  if (IsLeagueCommand(ProgramParameters())) return RunLeagueCommand(ProgramParameters());
  InstallSignalHandlers();
  DetectMultitasker();
  RunFen();
}
