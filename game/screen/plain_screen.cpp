#include "game/screen/plain_screen.h"

#include "door/terminal/output.h"
#include "platform/colours.h"

void ClearPlainScreen(OutputSink& out) {
  SetBackground(out, colour::black);
  SetForeground(out, colour::lightGrey);
  ClearScreen(out);
}
