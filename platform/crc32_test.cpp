#include "platform/crc32.h"

#include <gtest/gtest.h>

#include <string>

// The published check values of the zlib CRC-32 (python's zlib.crc32 gives
// the same), so a packet's checksum agrees with every other tool's.
TEST(Crc32, MatchesTheZlibCheckValues) {
  EXPECT_EQ(Crc32(""), 0x00000000u);
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
  EXPECT_EQ(Crc32(std::string("\x00\xFF\x80", 3)), 0x81DDA740u) << "high and zero bytes";
}
