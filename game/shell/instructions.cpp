#include "game/shell/instructions.h"

#include <string>

#include "door/terminal/output.h"
#include "game/round/round_state.h"
#include "game/screen/enter_prompt.h"
#include "game/screen/plain_screen.h"
#include "game/screen/text_format.h"
#include "platform/colours.h"

namespace {

void Heading(int y, std::string_view text) {
  SetForeground(colour::lightCyan);
  MoveCursor(4, y);
  WriteText(text);
}

void Line(int x, int y, std::string_view text) {
  SetForeground(colour::lightGrey);
  MoveCursor(x, y);
  WriteText(text);
}

}  // namespace

void ShowInstructions() {
  ClearPlainScreen();
  SetForeground(colour::yellow);
  MoveCursor(34, 1);
  WriteText("T H E   F E N");
  SetForeground(colour::darkGrey);
  MoveCursor(4, 2);
  WriteText(std::string(70, '-'));

  Heading(4, "GOAL:");
  Line(10, 4, "Catch more bugs than the CPU frog before time runs out!");

  Heading(6, "CONTROLS:");
  Line(4, 7, "LEFT/RIGHT arrows or A/D jump you to the other lily pad.");
  Line(4, 8, "SPACE snaps your tongue while you're in the air. Q to quit.");

  Heading(11, "CATCHING BUGS:");
  Line(4, 12, "Flies (small, black) wander overhead during every jump and are");
  Line(4, 13,
       "worth " + NumberText(bugPoints[1]) +
           " points. Time your tongue snap so a bug is just above your");
  Line(4, 14, "head as you arc through the sky.");

  Heading(16, "DRAGONFLIES:");
  Line(4, 17, "A faster magenta dragonfly shows up now and then and is worth a");
  Line(4, 18, "big " + NumberText(bugPoints[2]) + " points if you can snag it - keep an eye out!");

  Heading(20, "THE ROUND:");
  Line(4, 21,
       "Each round lasts " + NumberText(roundSeconds) +
           " seconds. The sky darkens as time runs low -");
  Line(4, 22, "bugs get harder to see right before time's up!");

  EnterPrompt(35, 24);
  WaitForEnter();
}
