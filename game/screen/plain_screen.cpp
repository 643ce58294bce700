#include "game/screen/plain_screen.h"

#include "door/terminal/output.h"
#include "platform/colours.h"

void ClearPlainScreen() {
  SetBackground(colour::black);
  SetForeground(colour::lightGrey);
  ClearScreen();
}
