#include "game/screen/enter_prompt.h"

#include "door/terminal/key_input.h"
#include "door/terminal/output.h"
#include "platform/colours.h"

void EnterPrompt(int x, int y) {
  MoveCursor(x, y);
  SetForeground(colour::lightBlue);
  WriteText("[= ");
  SetForeground(colour::white);
  WriteText("ENTER");
  SetForeground(colour::lightBlue);
  WriteText(" =]");
}

void WaitForEnter() {
  while (ReadKey() != keyCode::carriageReturn) {
  }
}
