// PreparePlayerRecord and SavePlayerRecord: the caller's own record. Both
// work under the file's lock, so that two nodes never take one record number
// and a save never lowers a best score that another node stored meanwhile.
#include <algorithm>

#include "door/session/door_session.h"
#include "game/round/round_state.h"
#include "game/shell/player_file.h"
#include "game/shell/player_record.h"

namespace {

bool IsCallersRecord(const PlayerRecord& record) {
  return record.firstName == doorSession.callerFirstName &&
         record.lastName == doorSession.callerLastName;
}

// The number of the caller's record among the first `count`, -1 when none;
// `found` gets the record. Only addressable record numbers are looked at.
std::int64_t FindCaller(RecordFile& file, std::int64_t count, PlayerRecord& found) {
  PlayerScan scan;
  StartPlayerScan(scan, file, std::min(count, playerRecordLimit));
  PlayerRecord record;
  std::int64_t index = 0;
  while (NextPlayerRecord(scan, record, index)) {
    if (IsCallersRecord(record)) {
      found = record;
      return index;
    }
  }
  return -1;
}

void TakeRecordNumber(std::int64_t index) {
  currentPlayerIndex = static_cast<std::int16_t>(index);
  currentPlayerPlaced = true;
}

// Appends currentPlayer after the last whole record (over a torn tail);
// a file that already holds every addressable record number is left alone.
void AppendCaller(RecordFile& file, std::int64_t count) {
  if (count >= playerRecordLimit) {
    currentPlayerPlaced = false;
    return;
  }
  WritePlayerRecord(file, count, currentPlayer);
  TakeRecordNumber(count);
}

// The stored record with this run's changes folded in: the best score only
// ever rises, and the save counts once on top of the stored count.
PlayerRecord FoldIntoStored(PlayerRecord stored) {
  if (currentPlayer.bestScore > stored.bestScore) {
    stored.bestScore = currentPlayer.bestScore;
    stored.bestDate = currentPlayer.bestDate;
  }
  stored.playCount = static_cast<std::uint16_t>(stored.playCount + 1);
  return stored;
}

void WriteFolded(RecordFile& file, std::int64_t index, const PlayerRecord& stored) {
  currentPlayer = FoldIntoStored(stored);
  WritePlayerRecord(file, index, currentPlayer);
  TakeRecordNumber(index);
}

}  // namespace

void PreparePlayerRecord() {
  currentPlayer = FreshPlayerRecord();
  currentPlayerIndex = 0;
  currentPlayerPlaced = false;

  RecordFile file;
  if (!OpenPlayerFile(file, true)) return;
  const std::int64_t count = WholePlayerRecords(file);
  PlayerRecord found;
  const std::int64_t index = FindCaller(file, count, found);
  if (index >= 0) {
    currentPlayer = found;
    TakeRecordNumber(index);
  } else {
    AppendCaller(file, count);
  }
  ClosePlayerFile(file);
}

void SavePlayerRecord() {
  // Did the round beat the best? Then today is the best's date.
  const std::int32_t score = frogs[1].score;
  if (score > currentPlayer.bestScore) {
    currentPlayer.bestScore = score;
    currentPlayer.bestDate = DateText(TheClock().Today());
  }
  currentPlayer.playCount = static_cast<std::uint16_t>(currentPlayer.playCount + 1);
  currentPlayer.firstName = doorSession.callerFirstName;
  currentPlayer.lastName = doorSession.callerLastName;

  // The changes stay in currentPlayer when the file cannot be reached.
  RecordFile file;
  if (!OpenPlayerFile(file, true)) return;
  const std::int64_t count = WholePlayerRecords(file);

  // Is the caller's record still where start-up put it?
  if (currentPlayerPlaced && currentPlayerIndex < count) {
    const PlayerRecord stored = ReadPlayerRecord(file, currentPlayerIndex);
    if (IsCallersRecord(stored)) {
      WriteFolded(file, currentPlayerIndex, stored);
      ClosePlayerFile(file);
      return;
    }
  }

  // Not placed, or the file changed under us: find the caller's record or
  // append it, never writing over another player's.
  PlayerRecord found;
  const std::int64_t index = FindCaller(file, count, found);
  if (index >= 0) {
    WriteFolded(file, index, found);
  } else {
    AppendCaller(file, count);
  }
  ClosePlayerFile(file);
}
