// Interim until the league reader lands; removed at merge.
#include "game/shell/league_table.h"

bool LoadLeagueTable(LeagueTable& table, std::string& problem) {
  table.entryCount = 0;
  problem.clear();
  return true;
}
