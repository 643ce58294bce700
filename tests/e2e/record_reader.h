// DEZADU.DAT read back for the checks of whole-program tests: 83-byte
// records, no header. Offsets: 0 first name (length byte + 30 bytes), 31 last
// name (the same), 62 playCount (u16 LE), 64 bestScore (i32 LE), 68 four
// reserved bytes, 72 bestDate (length byte + 10 bytes, MM-DD-YYYY).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct StoredPlayer {
  std::string firstName;
  std::string lastName;
  std::uint16_t playCount = 0;
  std::int32_t bestScore = 0;
  std::string reserved;  // the four bytes as stored
  std::string bestDate;
};

struct StoredRecords {
  bool exists = false;
  std::size_t bytes = 0;
  std::vector<StoredPlayer> players;  // the whole records
  bool Whole() const { return bytes % 83 == 0; }
  // The record of a player, by exact names.
  std::optional<StoredPlayer> Find(const std::string& first, const std::string& last) const;
};

inline constexpr std::size_t recordSize = 83;

StoredRecords ReadStoredRecords(const std::string& path);
// Today's date as the door stores it: MM-DD-YYYY.
std::string TodayAsStored();
