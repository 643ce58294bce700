// Fuzzes the record file scans: arbitrary bytes as DEZADU.DAT in a private
// directory, then start-up's find-or-append, a save and the top-five scan.
// Every fault ends the session, whose end is thrown and caught here; anything else
// that goes wrong (a read past a field, a broken invariant) aborts.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "door/record/door_session.h"
#include "game/records/player_file.h"
#include "game/records/player_record.h"
#include "game/records/top_scores.h"
#include "tests/support/fuzz_support.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void CheckTable(const TopScoreTable& table) {
  Require(table.entryCount >= 0 && table.entryCount <= topScoreEntries);
  for (int i = 1; i <= table.entryCount; ++i) {
    Require(table.entryScores[i] > 0);
    if (i > 1) Require(table.entryScores[i] <= table.entryScores[i - 1]);
  }
}

// The caller's record is where currentPlayerIndex says.
void CheckPlaced() {
  if (!currentPlayerPlaced) return;
  RecordFile file;
  Require(OpenPlayerFile(file, false) == PlayerFileOpening::open);
  Require(currentPlayerIndex >= 0 && currentPlayerIndex < WholePlayerRecords(file));
  const PlayerRecord stored = ReadPlayerRecord(file, currentPlayerIndex);
  ClosePlayerFile(file);
  Require(stored.firstName == Session().callerFirstName &&
          stored.lastName == Session().callerLastName);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The door keeps DEZADU.DAT in the current directory; the fuzzer's own
  // paths are relative to the one it started in, so that is put back.
  const std::filesystem::path directory = FuzzDirectory();
  const std::filesystem::path started = std::filesystem::current_path();
  std::filesystem::current_path(directory);
  {
    std::ofstream out(directory / "DEZADU.DAT", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  StartFuzzCase();
  DoorSession session;
  session.callerFirstName = "MARSH";
  session.callerLastName = "WADER";
  WritableSession() = session;
  const std::int32_t roundScore = size > 0 ? static_cast<std::int32_t>(data[0]) : 0;

  try {
    PreparePlayerRecord();
    CheckPlaced();
    SavePlayerRecord(roundScore);
    CheckPlaced();
    TopScoreTable table;
    LoadTopScores(table);
    CheckTable(table);
  } catch (const SessionEnd&) {
    // A fault on the open file ends the program; not expected from any
    // contents, since only whole records are read.
    std::abort();
  }
  std::filesystem::current_path(started);
  return 0;
}
