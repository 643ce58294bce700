#include "game/records/high_scores.h"

#include <string>

#include "door/record/door_session.h"
#include "door/terminal/output.h"
#include "game/records/top_scores.h"
#include "game/screen/enter_prompt.h"
#include "game/screen/plain_screen.h"
#include "game/screen/text_format.h"
#include "platform/colours.h"

void ShowHighScores(OutputSink& out, KeyLoop& keys, const DoorSession& session) {
  TopScoreTable table;
  LoadTopScores(table);
  const std::string callersName =
      session.callerFirstName.Str() + " " + session.callerLastName.Str();
  DrawHighScoreTable(out, table, callersName);
  EnterPrompt(out, 35, 24);
  WaitForEnter(out, keys, session);
}

void DrawScoreRule(OutputSink& out, int y) {
  SetForeground(out, colour::darkGrey);
  MoveCursor(out, 7, y);
  WriteText(out, std::string(68, '-'));
}

void DrawHighScoreTable(OutputSink& out, const TopScoreTable& table,
                        std::optional<std::string_view> callersName) {
  ClearPlainScreen(out);
  SetForeground(out, colour::yellow);
  MoveCursor(out, 24, 1);
  WriteText(out, highScoresTitle);
  DrawScoreRule(out, 3);
  SetForeground(out, colour::lightGreen);
  MoveCursor(out, 14, 4);
  WriteText(out, "Rank  Name");
  MoveCursor(out, 46, 4);
  WriteText(out, "Best Score      Date");
  DrawScoreRule(out, 5);

  for (int i = 1; i <= table.entryCount; ++i) {
    const int y = 5 + i;
    MoveCursor(out, 14, y);
    SetForeground(
        out, table.entryNames[i].View() == callersName ? colour::lightCyan : colour::lightGrey);
    WriteText(out, PadLeft(NumberText(i), 2));
    MoveCursor(out, 20, y);
    WriteText(out, table.entryNames[i].View());
    MoveCursor(out, 46, y);
    WriteText(out, PadLeft(NumberText(table.entryScores[i]), 9));
    MoveCursor(out, 59, y);
    WriteText(out, table.entryDates[i].View());
  }
  if (table.entryCount == 0) {
    SetForeground(out, colour::darkGrey);
    MoveCursor(out, 14, 6);
    WriteText(out, noScores);
  }
}
