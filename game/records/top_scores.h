// The five best players of DEZADU.DAT for the high-score screen: players
// with a best score above 0, highest first; among equal scores the earlier
// record ranks higher, and a later record that only equals the fifth stays
// out. Entries are numbered from 1; index 0 is unused. Names and dates are
// held printable (PrintableText), so every screen and bulletin drawn from the
// table shows a control byte of the file as "?".
#pragma once

#include <array>
#include <cstdint>

#include "game/records/player_record.h"
#include "platform/bounded_string.h"

constexpr int topScoreEntries = 5;

struct TopScoreTable {
  std::array<BoundedString<62>, topScoreEntries + 1> entryNames;  // first + " " + last
  std::array<std::int32_t, topScoreEntries + 1> entryScores{};
  std::array<BoundedString<10>, topScoreEntries + 1> entryDates;
  std::int16_t entryCount = 0;
};

// Scans the whole file; a file that cannot be opened gives an empty table.
void LoadTopScores(TopScoreTable& table);
// One step of the scan: the record, taken in file order, goes into the table
// when it belongs there, keeping the order (for readers of their own).
void AddToTopScores(TopScoreTable& table, const PlayerRecord& record);
