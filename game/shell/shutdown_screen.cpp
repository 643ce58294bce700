#include "game/shell/shutdown_screen.h"

#include "door/terminal/output.h"
#include "game/round/enter_prompt.h"
#include "game/shell/player_record.h"

void ShowShutdown() {
  SavePlayerRecord();
  SetBackground(0);
  SetForeground(7);
  ClearScreen();
  WriteLine("");
  WriteLine("");
  WriteText("                        Shutting Down Game Play ... ");
  WriteLine("");
  WriteLine("");
  EnterPrompt(35, 23);
  SetForeground(7);
  WaitForEnter();
}
