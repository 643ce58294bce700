#include "game/league/league_page.h"

#include "door/record/door_log.h"
#include "door/record/door_session.h"
#include "door/terminal/output.h"
#include "game/records/high_scores.h"
#include "game/screen/enter_prompt.h"
#include "game/screen/plain_screen.h"
#include "game/screen/text_format.h"
#include "platform/centred_column.h"
#include "platform/colours.h"

namespace {

// The columns of a row, and how many cells a name may take before the next
// column starts.
constexpr int rankColumn = 7;
constexpr int nameColumn = 13;
constexpr int bbsColumn = 35;
constexpr int scoreColumn = 57;
constexpr int dateColumn = 65;
constexpr std::size_t nameWidth = bbsColumn - nameColumn - 1;
constexpr std::size_t bbsWidth = scoreColumn - bbsColumn - 1;
constexpr std::size_t scoreWidth = dateColumn - scoreColumn - 2;
constexpr std::size_t dateWidth = 10;
constexpr int firstRow = 6;

void DrawTitleAndHeads(OutputSink& out) {
  ClearPlainScreen(out);
  SetForeground(out, colour::yellow);
  MoveCursor(out, CentredColumn(static_cast<int>(leagueTitle.size()), OddWidth::leanRight), 1);
  WriteText(out, leagueTitle);
  DrawScoreRule(out, 3);
  SetForeground(out, colour::lightGreen);
  MoveCursor(out, rankColumn, 4);
  WriteText(out, "Rank");
  MoveCursor(out, nameColumn, 4);
  WriteText(out, "Name");
  MoveCursor(out, bbsColumn, 4);
  WriteText(out, "BBS");
  MoveCursor(out, scoreColumn, 4);
  WriteText(out, PadLeft("Score", scoreWidth));
  MoveCursor(out, dateColumn, 4);
  WriteText(out, "Date");
  DrawScoreRule(out, 5);
}

// In place of the rows: no standings, or none that could be read.
void DrawNote(OutputSink& out, std::string_view note) {
  SetForeground(out, colour::darkGrey);
  MoveCursor(out, rankColumn, firstRow);
  WriteText(out, note);
}

bool IsCallers(const LeagueRow& row, const std::optional<LeagueCaller>& caller) {
  return caller && row.name == caller->name && row.bbsNumber == caller->bbsNumber;
}

}  // namespace

bool InLeague(const DoorSession& session) {
  return !session.configuration.leagueName.empty();
}

void ShowLeagueStandings(OutputSink& out, KeyLoop& keys, const DoorSession& session) {
  LeagueTable table;
  std::string problem;
  const bool readable = LoadLeagueTable(table, problem);
  ShowLeaguePage(out, keys, session, readable, table, problem);
}

void ShowLeaguePage(OutputSink& out, KeyLoop& keys, const DoorSession& session, bool readable,
                    const LeagueTable& table, std::string_view problem) {
  if (readable) {
    const std::string callersName =
        session.callerFirstName.Str() + " " + session.callerLastName.Str();
    DrawLeagueTable(out, table, LeagueCaller{callersName, session.configuration.leagueBbsNumber});
  } else {
    LogError("league: the standings cannot be read: " + std::string(problem));
    DrawTitleAndHeads(out);
    DrawNote(out, "(league standings cannot be read)");
  }
  EnterPrompt(out, 35, 24);
  WaitForEnter(out, keys, session);
}

void DrawLeagueTable(OutputSink& out, const LeagueTable& table,
                     std::optional<LeagueCaller> caller) {
  DrawTitleAndHeads(out);
  for (int i = 0; i < table.entryCount && i < leagueTableRows; ++i) {
    const LeagueRow& row = table.rows[static_cast<std::size_t>(i)];
    const int y = firstRow + i;
    MoveCursor(out, rankColumn, y);
    SetForeground(out, IsCallers(row, caller) ? colour::lightCyan : colour::lightGrey);
    WriteText(out, PadLeft(NumberText(i + 1), 2));
    MoveCursor(out, nameColumn, y);
    WriteText(out, std::string_view(row.name).substr(0, nameWidth));
    MoveCursor(out, bbsColumn, y);
    WriteText(out, std::string_view(row.bbsName).substr(0, bbsWidth));
    MoveCursor(out, scoreColumn, y);
    WriteText(out, PadLeft(NumberText(row.score), scoreWidth));
    MoveCursor(out, dateColumn, y);
    WriteText(out, std::string_view(row.date).substr(0, dateWidth));
  }
  if (table.entryCount <= 0) DrawNote(out, noLeagueStandings);
}
