// PreparePlayerRecord and SavePlayerRecord: the caller's own record. Both
// work under the file's lock, so that two nodes never take one record number
// and a save never lowers a best score that another node stored meanwhile.
// When the record cannot be kept (the file cannot be opened, created or
// written, or is full), the door log and the system log say so and why, at
// start-up the sysop's screen too, and the run stores nothing more. A lock
// that another process keeps for 10 s gives up that one use of the file.
#include <algorithm>
#include <string>

#include "door/record/door_log.h"
#include "door/record/door_session.h"
#include "door/session/sysop_notice.h"
#include "game/records/player_file.h"
#include "game/records/player_record.h"
#include "platform/printable_text.h"
#include "platform/program_end.h"

namespace {

// Names compare as the door shows them, on both sides: a record stored
// before names were made printable, with a control byte in it, is still the
// caller's (and the next save stores the printable name).
bool IsCallersRecord(const PlayerRecord& record) {
  return PrintableText(record.firstName) == PrintableText(Session().callerFirstName) &&
         PrintableText(record.lastName) == PrintableText(Session().callerLastName);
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

enum class Moment { startUp, save };

// Said once: from here on the run keeps no score, so nothing is said again.
void StopKeepingScores(Moment moment, const std::string& why) {
  currentPlayerPlaced = false;
  const std::string notice = "Scores will not be kept: " + std::string(playerFileName) + " " + why;
  if (moment == Moment::startUp) {
    SysopNotice(notice);
  } else {
    LogError(notice);
  }
}

// Opens the record file, creating it when missing; when neither works, the
// run keeps no score from here on. A lock that another process keeps gives
// up this use of the file only: at start-up the caller plays unrecorded, at
// a save this round is not stored, and the next save tries again (with the
// best score kept in currentPlayer meanwhile).
bool OpenKeepingScores(RecordFile& file, Moment moment) {
  std::string why;
  const PlayerFileOpening opening = OpenPlayerFile(file, true, &why);
  if (opening == PlayerFileOpening::open) return true;
  if (opening == PlayerFileOpening::lockNotGranted && moment == Moment::save) {
    LogError("Round not stored: " + std::string(playerFileName) + " " + why);
  } else {
    StopKeepingScores(moment, why);
  }
  // Was the wait ended by a termination? Then the session ends here.
  EndIfTerminationRequested();
  return false;
}

// Appends currentPlayer after the last whole record (over a torn tail). A
// file that already holds every addressable record number, or has no room
// for one more, keeps no score of the caller's.
void AppendCaller(RecordFile& file, std::int64_t count, Moment moment) {
  if (count >= playerRecordLimit) {
    StopKeepingScores(moment, "is full (" + std::to_string(playerRecordLimit) + " records)");
    return;
  }
  std::string why;
  if (StorePlayerRecord(file, count, count, currentPlayer, why)) {
    TakeRecordNumber(count);
  } else {
    StopKeepingScores(moment, why);
  }
}

// The stored record with this run's changes folded in: the best score only
// ever rises, and the save counts once on top of the stored count. The names
// are the caller's, which the stored ones show as: a record stored with a
// control byte in a name is stored printable from now on (a name that is
// already so keeps its bytes, the padding behind it included).
PlayerRecord FoldIntoStored(PlayerRecord stored) {
  if (stored.firstName != currentPlayer.firstName) stored.firstName = currentPlayer.firstName;
  if (stored.lastName != currentPlayer.lastName) stored.lastName = currentPlayer.lastName;
  if (currentPlayer.bestScore > stored.bestScore) {
    stored.bestScore = currentPlayer.bestScore;
    stored.bestDate = currentPlayer.bestDate;
  }
  stored.playCount = static_cast<std::uint16_t>(stored.playCount + 1);
  return stored;
}

void WriteFolded(RecordFile& file, std::int64_t index, std::int64_t count,
                 const PlayerRecord& stored) {
  currentPlayer = FoldIntoStored(stored);
  std::string why;
  if (StorePlayerRecord(file, index, count, currentPlayer, why)) {
    TakeRecordNumber(index);
  } else {
    StopKeepingScores(Moment::save, why);
  }
}

}  // namespace

void PreparePlayerRecord() {
  currentPlayer = FreshPlayerRecord();
  currentPlayerIndex = 0;
  currentPlayerPlaced = false;

  RecordFile file;
  if (!OpenKeepingScores(file, Moment::startUp)) return;
  const std::int64_t count = WholePlayerRecords(file);
  PlayerRecord found;
  const std::int64_t index = FindCaller(file, count, found);
  if (index >= 0) {
    currentPlayer = found;
    TakeRecordNumber(index);
  } else {
    AppendCaller(file, count, Moment::startUp);
  }
  ClosePlayerFile(file);
}

void SavePlayerRecord(std::int32_t roundScore) {
  // Did the round beat the best? Then today is the best's date.
  if (roundScore > currentPlayer.bestScore) {
    currentPlayer.bestScore = roundScore;
    currentPlayer.bestDate = DateText(TheClock().Today());
  }
  currentPlayer.playCount = static_cast<std::uint16_t>(currentPlayer.playCount + 1);
  currentPlayer.firstName = Session().callerFirstName;
  currentPlayer.lastName = Session().callerLastName;

  // The changes stay in currentPlayer when no score is kept this run.
  if (!currentPlayerPlaced) return;
  RecordFile file;
  if (!OpenKeepingScores(file, Moment::save)) return;
  const std::int64_t count = WholePlayerRecords(file);

  // Is the caller's record still where start-up put it?
  if (currentPlayerIndex < count) {
    const PlayerRecord stored = ReadPlayerRecord(file, currentPlayerIndex);
    if (IsCallersRecord(stored)) {
      WriteFolded(file, currentPlayerIndex, count, stored);
      ClosePlayerFile(file);
      return;
    }
  }

  // The file changed under us: find the caller's record or append it, never
  // writing over another player's.
  PlayerRecord found;
  const std::int64_t index = FindCaller(file, count, found);
  if (index >= 0) {
    WriteFolded(file, index, count, found);
  } else {
    AppendCaller(file, count, Moment::save);
  }
  ClosePlayerFile(file);
}
