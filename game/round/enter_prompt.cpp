#include "game/round/enter_prompt.h"

#include "door/terminal/key_input.h"
#include "door/terminal/output.h"

void EnterPrompt(int x, int y) {
  MoveCursor(x, y);
  SetForeground(9);
  WriteText("[= ");
  SetForeground(15);
  WriteText("ENTER");
  SetForeground(9);
  WriteText(" =]");
}

void WaitForEnter() {
  while (ReadKey() != keyCode::carriageReturn) {
  }
}
