#include "game/records/high_scores.h"

#include <string>

#include "door/record/door_session.h"
#include "door/terminal/output.h"
#include "game/records/top_scores.h"
#include "game/screen/enter_prompt.h"
#include "game/screen/plain_screen.h"
#include "game/screen/text_format.h"
#include "platform/colours.h"

void ShowHighScores() {
  TopScoreTable table;
  LoadTopScores(table);
  const std::string callersName =
      Session().callerFirstName.Str() + " " + Session().callerLastName.Str();
  DrawHighScoreTable(table, callersName);
  EnterPrompt(35, 24);
  WaitForEnter();
}

void DrawScoreRule(int y) {
  SetForeground(colour::darkGrey);
  MoveCursor(7, y);
  WriteText(std::string(68, '-'));
}

void DrawHighScoreTable(const TopScoreTable& table, std::optional<std::string_view> callersName) {
  ClearPlainScreen();
  SetForeground(colour::yellow);
  MoveCursor(24, 1);
  WriteText(highScoresTitle);
  DrawScoreRule(3);
  SetForeground(colour::lightGreen);
  MoveCursor(14, 4);
  WriteText("Rank  Name");
  MoveCursor(46, 4);
  WriteText("Best Score      Date");
  DrawScoreRule(5);

  for (int i = 1; i <= table.entryCount; ++i) {
    const int y = 5 + i;
    MoveCursor(14, y);
    SetForeground(table.entryNames[i].View() == callersName ? colour::lightCyan
                                                            : colour::lightGrey);
    WriteText(PadLeft(NumberText(i), 2));
    MoveCursor(20, y);
    WriteText(table.entryNames[i].View());
    MoveCursor(46, y);
    WriteText(PadLeft(NumberText(table.entryScores[i]), 9));
    MoveCursor(59, y);
    WriteText(table.entryDates[i].View());
  }
  if (table.entryCount == 0) {
    SetForeground(colour::darkGrey);
    MoveCursor(14, 6);
    WriteText(noScores);
  }
}
