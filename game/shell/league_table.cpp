#include "game/shell/league_table.h"

#include <algorithm>
#include <vector>

#include "game/shell/league_file.h"

bool LoadLeagueTable(LeagueTable& table, std::string& problem) {
  table = LeagueTable{};
  LeaguePacket league;
  if (!ReadLeagueFile("", league, problem)) return false;
  // Every entry in the file's order, then the best first; a stable sort
  // keeps equal scores in that order.
  std::vector<LeagueRow> rows;
  for (const LeagueSection& section : league.sections) {
    for (const LeagueEntry& entry : section.entries) {
      rows.push_back({entry.name, section.bbsNumber, section.bbsName, entry.score, entry.date});
    }
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const LeagueRow& a, const LeagueRow& b) { return a.score > b.score; });
  table.entryCount = static_cast<int>(std::min<std::size_t>(rows.size(), leagueTableRows));
  std::copy_n(rows.begin(), table.entryCount, table.rows.begin());
  return true;
}
