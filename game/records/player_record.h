// The player record file DEZADU.DAT: one 83-byte record per player (first
// and last name as the BBS passed them), holding the best round score, the
// date it was made and a count of saves. The file is shared by every node, so
// find-or-append and each save run under a record lock, and a save folds the
// round into the record as stored at that moment.
//
// DEZADU.DAT: no header, no trailer; record n (from 0) starts at byte 83 * n.
// Integers little-endian. Text is a length byte followed by the capacity in
// bytes of code page 437 (zero past the length in records the door creates,
// carried as read otherwise).
//
//   offset size field       type
//        0   31 firstName   text, capacity 30
//       31   31 lastName    text, capacity 30
//       62    2 playCount   unsigned 16-bit: one per round, one per quit
//       64    4 bestScore   signed 32-bit, 0 in a fresh record
//       68    4 reserved    never interpreted, carried unchanged
//       72   11 bestDate    text, capacity 10: MM-DD-YYYY, empty when fresh
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/bounded_string.h"
#include "platform/clock.h"

constexpr std::size_t playerRecordSize = 83;
// Record numbers are signed 16-bit: records 0..32767 can be addressed.
constexpr std::int64_t playerRecordLimit = 32768;

struct PlayerRecord {
  BoundedString<30> firstName;
  BoundedString<30> lastName;
  std::uint16_t playCount = 0;
  std::int32_t bestScore = 0;
  std::array<std::uint8_t, 4> reserved{};
  BoundedString<10> bestDate;
};

using PlayerRecordBytes = std::array<std::uint8_t, playerRecordSize>;

// The record's 83 bytes, field by field.
PlayerRecordBytes EncodePlayerRecord(const PlayerRecord& record);
// A record from its 83 bytes. A length byte above its field's capacity is
// taken as the capacity, so a damaged record never reads past its field.
PlayerRecord DecodePlayerRecord(const std::uint8_t* bytes);

// A zero record holding the caller's names, as start-up appends it.
PlayerRecord FreshPlayerRecord();
// MM-DD-YYYY.
BoundedString<10> DateText(CalendarDate date);

// The caller's record as last read or written, and its record number.
extern PlayerRecord currentPlayer;
extern std::int16_t currentPlayerIndex;
// Whether currentPlayerIndex names the caller's record in the file. False
// when the run keeps no score: start-up could not place the record (the file
// cannot be opened, created or written, or is full), or a save failed so;
// the door log has said why, and later saves are skipped.
extern bool currentPlayerPlaced;

// Start-up: finds the caller's record (the session's caller names) or appends a
// fresh one. When it cannot, the door log and the sysop's screen say why.
void PreparePlayerRecord();
// After each round and at quit: folds the round's score (at quit the last
// round's) into currentPlayer (a higher score raises bestScore with today's
// date; playCount grows by one) and writes the caller's record back, unless
// the run keeps no score.
void SavePlayerRecord(std::int32_t roundScore);
