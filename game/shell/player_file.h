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

#include "game/shell/player_record.h"
#include "platform/record_file.h"

constexpr std::string_view playerFileName = "DEZADU.DAT";

// Opens the file, or creates it when it cannot be opened and create is set;
// false when that fails, and `why` (when given) says so for the sysop, as in
// "cannot be created (Read-only file system)". The file is locked once open
// (where the file system has record locks).
bool OpenPlayerFile(RecordFile& file, bool create, std::string* why = nullptr);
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
