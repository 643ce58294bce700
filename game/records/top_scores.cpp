#include "game/records/top_scores.h"

#include <string>
#include <utility>

#include "door/record/door_log.h"
#include "game/records/player_file.h"
#include "platform/printable_text.h"
#include "platform/program_end.h"
#include "platform/record_file_reading.h"

namespace {

void SwapEntries(TopScoreTable& table, int a, int b) {
  std::swap(table.entryNames[a], table.entryNames[b]);
  std::swap(table.entryScores[a], table.entryScores[b]);
  std::swap(table.entryDates[a], table.entryDates[b]);
}

}  // namespace

void AddToTopScores(TopScoreTable& table, const PlayerRecord& record) {
  if (record.bestScore <= 0) return;
  if (table.entryCount == topScoreEntries &&
      record.bestScore <= table.entryScores[topScoreEntries]) {
    return;
  }
  // a full table gives up its fifth entry
  if (table.entryCount < topScoreEntries) ++table.entryCount;
  int j = table.entryCount;
  // Shown as text, never as control codes, whatever the file holds.
  table.entryNames[j] = PrintableText(record.firstName.Str() + " " + record.lastName.Str());
  table.entryScores[j] = record.bestScore;
  table.entryDates[j] = PrintableText(record.bestDate);
  while (j > 1 && table.entryScores[j] > table.entryScores[j - 1]) {
    SwapEntries(table, j, j - 1);
    --j;
  }
}

void LoadTopScores(TopScoreTable& table) {
  table.entryCount = 0;
  // Read-only under a shared lock: the table is shown from a file this node
  // may not write (read-only, or on a read-only file system), and several
  // nodes can look at it at once while a save waits its turn.
  RecordFile file;
  if (RecordFileOpenForReading(file, playerFileName) != 0) return;
  // A node that keeps its lock for 10 s: the table stays empty this time.
  if (std::string why; !LockPlayerFileShared(file, why)) {
    (void)RecordFileClose(file);
    LogEvent("High scores not shown: " + std::string(playerFileName) + " " + why);
    EndIfTerminationRequested();
    return;
  }
  PlayerScan scan;
  StartPlayerScan(scan, file, WholePlayerRecords(file));
  PlayerRecord record;
  std::int64_t index = 0;
  while (NextPlayerRecord(scan, record, index)) AddToTopScores(table, record);
  ClosePlayerFile(file);
}
