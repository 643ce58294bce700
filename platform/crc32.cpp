#include "platform/crc32.h"

#include <array>

namespace {

// The remainder of each byte value, computed once.
constexpr std::array<std::uint32_t, 256> MakeCrcRemainders() {
  std::array<std::uint32_t, 256> remainders{};
  for (std::uint32_t value = 0; value < 256; ++value) {
    std::uint32_t crc = value;
    for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    remainders[value] = crc;
  }
  return remainders;
}

constexpr std::array<std::uint32_t, 256> crcRemainders = MakeCrcRemainders();

}  // namespace

std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) {
    crc = crcRemainders[(crc ^ static_cast<unsigned char>(c)) & 0xFF] ^ (crc >> 8);
  }
  return crc ^ 0xFFFFFFFFu;
}
