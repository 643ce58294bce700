#include "tests/e2e/record_reader.h"

#include <ctime>
#include <fstream>
#include <iterator>

namespace {

std::string Bounded(const std::string& bytes, std::size_t at, std::size_t capacity) {
  const std::size_t length = static_cast<unsigned char>(bytes[at]);
  return bytes.substr(at + 1, length <= capacity ? length : capacity);
}

std::uint32_t Little(const std::string& bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) {
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  }
  return value;
}

}  // namespace

std::optional<StoredPlayer> StoredRecords::Find(const std::string& first,
                                                const std::string& last) const {
  for (const auto& p : players) {
    if (p.firstName == first && p.lastName == last) return p;
  }
  return std::nullopt;
}

StoredRecords ReadStoredRecords(const std::string& path) {
  StoredRecords out;
  std::ifstream in(path, std::ios::binary);
  if (!in) return out;
  out.exists = true;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  out.bytes = bytes.size();
  for (std::size_t at = 0; at + recordSize <= bytes.size(); at += recordSize) {
    const std::string record = bytes.substr(at, recordSize);
    StoredPlayer p;
    p.firstName = Bounded(record, 0, 30);
    p.lastName = Bounded(record, 31, 30);
    p.playCount = static_cast<std::uint16_t>(Little(record, 62, 2));
    p.bestScore = static_cast<std::int32_t>(Little(record, 64, 4));
    p.reserved = record.substr(68, 4);
    p.bestDate = Bounded(record, 72, 10);
    out.players.push_back(p);
  }
  return out;
}

std::string TodayAsStored() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%m-%d-%Y", &local);
  return text;
}
