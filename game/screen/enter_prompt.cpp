#include "game/screen/enter_prompt.h"

#include "door/terminal/key_input.h"
#include "door/terminal/output.h"
#include "platform/colours.h"

void EnterPrompt(OutputSink& out, int x, int y) {
  MoveCursor(out, x, y);
  SetForeground(out, colour::lightBlue);
  WriteText(out, "[= ");
  SetForeground(out, colour::white);
  WriteText(out, "ENTER");
  SetForeground(out, colour::lightBlue);
  WriteText(out, " =]");
}

void WaitForEnter(OutputSink& out, KeyLoop& keys, const DoorSession& session) {
  while (ReadKey(out, keys, session) != keyCode::carriageReturn) {
  }
}
