#include "game/league/league_table.h"

#include <algorithm>
#include <vector>

#include "game/league/league_file.h"
#include "platform/printable_text.h"

bool LoadLeagueTable(LeagueTable& table, std::string& problem) {
  table = LeagueTable{};
  LeaguePacket league;
  if (!ReadLeagueFile("", league, problem)) return false;
  // Every entry in the file's order, then the best first; a stable sort
  // keeps equal scores in that order.
  std::vector<LeagueRow> rows;
  for (const LeagueSection& section : league.sections) {
    for (const LeagueEntry& entry : section.entries) {
      // Shown as text, never as control codes, also from a LEAGUE.DAT that
      // an older door wrote.
      rows.push_back({PrintableText(entry.name), section.bbsNumber, PrintableText(section.bbsName),
                      entry.score, PrintableText(entry.date)});
    }
  }
  std::stable_sort(rows.begin(), rows.end(),
                   [](const LeagueRow& a, const LeagueRow& b) { return a.score > b.score; });
  table.entryCount = static_cast<int>(std::min<std::size_t>(rows.size(), leagueTableRows));
  std::copy_n(rows.begin(), table.entryCount, table.rows.begin());
  return true;
}
