#include "game/shell/shutdown_screen.h"

#include "door/terminal/output.h"
#include "game/records/player_record.h"
#include "game/screen/enter_prompt.h"
#include "game/screen/plain_screen.h"
#include "platform/colours.h"

void ShowShutdown(std::int32_t lastRoundScore) {
  SavePlayerRecord(lastRoundScore);
  ClearPlainScreen();
  WriteLine("");
  WriteLine("");
  WriteText("                        Shutting Down Game Play ... ");
  WriteLine("");
  WriteLine("");
  EnterPrompt(35, 23);
  SetForeground(colour::lightGrey);
  WaitForEnter();
}
