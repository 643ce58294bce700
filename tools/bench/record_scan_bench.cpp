// Record-file scans: how long the high-score scan and the start-up search
// take over a full DEZADU.DAT (32768 records, the most record numbers can
// address), so the cost of a busy BBS's file is known. Prints one line per
// measurement.
#include <chrono>
#include <cstdio>
#include <string>

#include "door/record/door_session.h"
#include "game/records/player_file.h"
#include "game/records/player_record.h"
#include "game/records/top_scores.h"
#include "tests/support/temp_dir.h"

namespace {

double MillisecondsPer(int runs, void (*work)()) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) work();
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(end - start).count() / runs;
}

}  // namespace

int main() {
  TempDir dir;
  ScopedWorkingDirectory here(dir.Path());
  constexpr int records = 32768;
  std::string file;
  file.reserve(static_cast<std::size_t>(records) * playerRecordSize);
  for (int i = 0; i < records; ++i) {
    PlayerRecord record;
    record.firstName = "PLAYER";
    record.lastName = std::to_string(i);
    record.bestScore = (i * 7919) % 1000;
    record.playCount = 1;
    record.bestDate = "03-07-1996";
    const PlayerRecordBytes bytes = EncodePlayerRecord(record);
    file.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  dir.Write("DEZADU.DAT", file);

  const double scan = MillisecondsPer(20, [] {
    TopScoreTable table;
    LoadTopScores(table);
  });
  std::printf("high-score scan of %d records: %.2f ms\n", records, scan);

  // The caller is the last record: start-up reads the whole file to find it.
  DoorSession session;
  session.callerFirstName = "PLAYER";
  session.callerLastName = std::to_string(records - 1);
  WritableSession() = session;
  const double find = MillisecondsPer(20, [] { PreparePlayerRecord(); });
  std::printf("start-up search for the last of %d records: %.2f ms\n", records, find);
  return 0;
}
