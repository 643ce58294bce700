// The league's standings as the league page and the league bulletin show them: the ten best entries
// across every BBS of LEAGUE.DAT, best score first, ties in the file's order. Its texts are held
// printable (PrintableText), whatever the file holds.
#pragma once
#include <array>
#include <cstdint>
#include <string>
struct LeagueRow {
  std::string name;  // the player, "FIRST LAST", CP437
  int bbsNumber = 0;
  std::string bbsName;  // CP437
  std::int32_t score = 0;
  std::string date;  // MM-DD-YYYY
};
constexpr int leagueTableRows = 10;
struct LeagueTable {
  int entryCount = 0;
  std::array<LeagueRow, leagueTableRows> rows;
};
// Reads LEAGUE.DAT in the current directory: true with the table (empty when there is no
// LEAGUE.DAT); false with problem set when the file is there but cannot be read or fails its
// checks.
bool LoadLeagueTable(LeagueTable& table, std::string& problem);
