#include "game/shell/instructions.h"

#include <string>

#include "door/terminal/output.h"
#include "game/round/round_state.h"
#include "game/screen/enter_prompt.h"
#include "game/screen/plain_screen.h"
#include "game/screen/text_format.h"
#include "platform/colours.h"

namespace {

void Heading(OutputSink& out, int y, std::string_view text) {
  SetForeground(out, colour::lightCyan);
  MoveCursor(out, 4, y);
  WriteText(out, text);
}

void Line(OutputSink& out, int x, int y, std::string_view text) {
  SetForeground(out, colour::lightGrey);
  MoveCursor(out, x, y);
  WriteText(out, text);
}

}  // namespace

void ShowInstructions(OutputSink& out, KeyLoop& keys, const DoorSession& session) {
  ClearPlainScreen(out);
  SetForeground(out, colour::yellow);
  MoveCursor(out, 34, 1);
  WriteText(out, "T H E   F E N");
  SetForeground(out, colour::darkGrey);
  MoveCursor(out, 4, 2);
  WriteText(out, std::string(70, '-'));

  Heading(out, 4, "GOAL:");
  Line(out, 10, 4, "Catch more bugs than the CPU frog before time runs out!");

  Heading(out, 6, "CONTROLS:");
  Line(out, 4, 7, "LEFT/RIGHT arrows or A/D jump you to the other lily pad.");
  Line(out, 4, 8, "SPACE snaps your tongue while you're in the air. Q to quit.");

  Heading(out, 11, "CATCHING BUGS:");
  Line(out, 4, 12, "Flies (small, black) wander overhead during every jump and are");
  Line(out, 4, 13,
       "worth " + NumberText(bugPoints[1]) +
           " points. Time your tongue snap so a bug is just above your");
  Line(out, 4, 14, "head as you arc through the sky.");

  Heading(out, 16, "DRAGONFLIES:");
  Line(out, 4, 17, "A faster magenta dragonfly shows up now and then and is worth a");
  Line(out, 4, 18,
       "big " + NumberText(bugPoints[2]) + " points if you can snag it - keep an eye out!");

  Heading(out, 20, "THE ROUND:");
  Line(out, 4, 21,
       "Each round lasts " + NumberText(roundSeconds) +
           " seconds. The sky darkens as time runs low -");
  Line(out, 4, 22, "bugs get harder to see right before time's up!");

  EnterPrompt(out, 35, 24);
  WaitForEnter(out, keys, session);
}
