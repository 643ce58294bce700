#include "game/records/bulletin_table.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/records/player_file.h"
#include "game/records/player_record.h"
#include "platform/record_file_reading.h"

namespace {

constexpr std::int64_t blockRecords = 64;

std::string Problem(int code) {
  const std::string name(playerFileName);
  if (code == notARegularFile) return name + ": not a regular file";
  if (code == 100) return name + ": the file ended in the middle of a record";
  return name + ": " + std::strerror(code);
}

// Every whole record of the open file, in order: 0 or the fault's code.
int ScanRecords(RecordFile& file, std::vector<PlayerRecord>& records) {
  std::int64_t bytes = 0;
  if (const int code = RecordFileSize(file, bytes); code != 0) return code;
  const auto size = static_cast<std::int64_t>(playerRecordSize);
  const std::int64_t count = bytes / size;
  std::vector<std::uint8_t> block(static_cast<std::size_t>(blockRecords * size));
  for (std::int64_t start = 0; start < count; start += blockRecords) {
    const std::int64_t n = std::min(blockRecords, count - start);
    const int code =
        RecordFileRead(file, start * size, block.data(), static_cast<std::size_t>(n * size));
    if (code != 0) return code;
    for (std::int64_t i = 0; i < n; ++i) {
      records.push_back(DecodePlayerRecord(block.data() + i * size));
    }
  }
  return 0;
}

}  // namespace

bool LoadBulletinTable(TopScoreTable& table, std::string& problem) {
  table.entryCount = 0;
  std::vector<PlayerRecord> records;
  if (!ReadPlayerRecordsShared(records, problem)) return false;
  for (const PlayerRecord& record : records) AddToTopScores(table, record);
  return true;
}

bool ReadPlayerRecordsShared(std::vector<PlayerRecord>& records, std::string& problem) {
  records.clear();
  RecordFile file;
  const int opened = RecordFileOpenForReading(file, playerFileName);
  if (opened == ENOENT) return true;  // no player has a record yet
  if (opened != 0) {
    problem = Problem(opened);
    return false;
  }
  // A file system without record locks leaves the file unguarded, as it
  // leaves the nodes' own saves; the scan still counts whole records only.
  if (std::string why; !LockPlayerFileShared(file, why)) {
    (void)RecordFileClose(file);
    problem = std::string(playerFileName) + ": " + why;
    return false;
  }
  int code = ScanRecords(file, records);
  // Closing releases the lock.
  const int closed = RecordFileClose(file);
  if (code == 0) code = closed;
  if (code != 0) {
    records.clear();
    problem = Problem(code);
    return false;
  }
  return true;
}
