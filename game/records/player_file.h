// DEZADU.DAT as the record operations use it: opening (and creating), the
// lock, whole records read and written, and a scan that reads records in
// blocks. Opening is allowed to fail, and so is a write for lack of space;
// once the file is open every other fault ends the program with its code
// (100, 101 or the error number). A length that is not a multiple of 83 (a
// torn last append) counts only its whole records.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "game/records/player_record.h"
#include "platform/record_file.h"

constexpr std::string_view playerFileName = "DEZADU.DAT";

enum class PlayerFileOpening {
  open,            // open and locked (or unguarded where there are no record locks)
  cannotOpen,      // cannot be opened or created
  lockNotGranted,  // open, but the lock stayed with another process; closed again
};

// Opens the file, or creates it when it cannot be opened and create is set,
// and takes its lock (where the file system has record locks), waiting for
// other nodes for at most lockWaitMs, less when the session is ending (a
// hang-up, a termination, the caller's line gone). When it is not open
// after all, `why` (when given) says why for the sysop, as in "cannot be
// created (Read-only file system)" or "lock not granted within 10 s".
PlayerFileOpening OpenPlayerFile(RecordFile& file, bool create, std::string* why = nullptr);
// The shared lock of a reader of the open file, waited for as the exclusive
// one is: true when it is held (or there are no record locks), false with
// `why` saying so, as OpenPlayerFile does.
bool LockPlayerFileShared(RecordFile& file, std::string& why);
// Closes the file, which also releases the lock.
void ClosePlayerFile(RecordFile& file);

std::int64_t WholePlayerRecords(RecordFile& file);
PlayerRecord ReadPlayerRecord(RecordFile& file, std::int64_t index);
// One 83-byte write, so another node never sees half a record. A write that
// fails for lack of space (disk or quota full, the file-size limit reached)
// returns false with `why` saying so; when it was an append after the file's
// `whole` records, the file is first cut back to them, so that no torn record
// stays behind.
bool StorePlayerRecord(RecordFile& file, std::int64_t index, std::int64_t whole,
                       const PlayerRecord& record, std::string& why);

// Reads the first `count` records in order, a block at a time.
struct PlayerScan {
  static constexpr std::int64_t blockRecords = 64;
  RecordFile* file = nullptr;
  std::int64_t count = 0;
  std::int64_t next = 0;         // record number of the next record handed out
  std::int64_t blockStart = 0;   // record number of the first record in block
  std::int64_t blockLength = 0;  // records in block
  std::uint8_t block[blockRecords * playerRecordSize];
};

void StartPlayerScan(PlayerScan& scan, RecordFile& file, std::int64_t count);
// The next record and its number; false after the last.
bool NextPlayerRecord(PlayerScan& scan, PlayerRecord& record, std::int64_t& index);
