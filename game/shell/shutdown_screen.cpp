/*
 * Saves the player's record, then writes a goodbye on a cleared screen and waits for ENTER.
 */
#include "game/shell/shutdown_screen.h"

#include "door/terminal/output.h"
#include "game/records/player_record.h"
#include "game/screen/enter_prompt.h"
#include "game/screen/plain_screen.h"
#include "platform/colours.h"

void ShowShutdown(OutputSink& out, KeyLoop& keys, const DoorSession& session,
                  std::int32_t lastRoundScore) {
  // The save comes before the wait, so the record is stored even if ENTER never comes.
  SavePlayerRecord(lastRoundScore);
  ClearPlainScreen(out);
  WriteLine(out, "");
  WriteLine(out, "");
  WriteText(out, "                        Shutting Down Game Play ... ");
  WriteLine(out, "");
  WriteLine(out, "");
  EnterPrompt(out, 35, 23);
  SetForeground(out, colour::lightGrey);
  WaitForEnter(out, keys, session);
}
