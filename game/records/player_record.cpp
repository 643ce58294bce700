#include "game/records/player_record.h"

#include <string>

#include "door/record/door_session.h"

namespace {

constexpr std::size_t firstNameOffset = 0;
constexpr std::size_t lastNameOffset = 31;
constexpr std::size_t playCountOffset = 62;
constexpr std::size_t bestScoreOffset = 64;
constexpr std::size_t reservedOffset = 68;
constexpr std::size_t bestDateOffset = 72;

template <std::size_t N>
void PutText(PlayerRecordBytes& out, std::size_t offset, const BoundedString<N>& text) {
  out[offset] = text.length;
  for (std::size_t i = 0; i < N; ++i)
    out[offset + 1 + i] = static_cast<std::uint8_t>(text.bytes[i]);
}

template <std::size_t N>
BoundedString<N> GetText(const std::uint8_t* in, std::size_t offset) {
  BoundedString<N> text;
  text.length = in[offset] < N ? in[offset] : static_cast<std::uint8_t>(N);
  for (std::size_t i = 0; i < N; ++i) text.bytes[i] = static_cast<char>(in[offset + 1 + i]);
  return text;
}

std::string TwoDigits(int n) {
  std::string text = std::to_string(n);
  return text.size() < 2 ? "0" + text : text;
}

}  // namespace

PlayerRecord currentPlayer;
std::int16_t currentPlayerIndex = 0;
bool currentPlayerPlaced = false;

PlayerRecordBytes EncodePlayerRecord(const PlayerRecord& record) {
  PlayerRecordBytes out{};
  PutText(out, firstNameOffset, record.firstName);
  PutText(out, lastNameOffset, record.lastName);
  out[playCountOffset] = static_cast<std::uint8_t>(record.playCount);
  out[playCountOffset + 1] = static_cast<std::uint8_t>(record.playCount >> 8);
  const auto score = static_cast<std::uint32_t>(record.bestScore);
  for (std::size_t i = 0; i < 4; ++i) {
    out[bestScoreOffset + i] = static_cast<std::uint8_t>(score >> (8 * i));
    out[reservedOffset + i] = record.reserved[i];
  }
  PutText(out, bestDateOffset, record.bestDate);
  return out;
}

PlayerRecord DecodePlayerRecord(const std::uint8_t* bytes) {
  PlayerRecord record;
  record.firstName = GetText<30>(bytes, firstNameOffset);
  record.lastName = GetText<30>(bytes, lastNameOffset);
  record.playCount =
      static_cast<std::uint16_t>(bytes[playCountOffset] | (bytes[playCountOffset + 1] << 8));
  std::uint32_t score = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    score |= static_cast<std::uint32_t>(bytes[bestScoreOffset + i]) << (8 * i);
    record.reserved[i] = bytes[reservedOffset + i];
  }
  record.bestScore = static_cast<std::int32_t>(score);
  record.bestDate = GetText<10>(bytes, bestDateOffset);
  return record;
}

PlayerRecord FreshPlayerRecord() {
  PlayerRecord record;
  record.firstName = Session().callerFirstName.View();
  record.lastName = Session().callerLastName.View();
  return record;
}

BoundedString<10> DateText(CalendarDate date) {
  return BoundedString<10>(TwoDigits(date.month) + "-" + TwoDigits(date.day) + "-" +
                           std::to_string(date.year));
}
