#include "platform/cp437.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp437Test, GlyphsOfEachRange) {
  struct Case {
    std::uint8_t byte;
    char32_t glyph;
  };
  const Case cases[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x02, U'☻'},      {0x03, U'♥'}, {0x07, U'•'}, {0x08, U'◘'},
      {0x0A, U'◙'}, {0x0D, U'♪'}, {0x10, U'►'},      {0x1A, U'→'}, {0x1B, U'←'}, {0x1F, U'▼'},
      {0x20, U' '}, {0x41, U'A'}, {0x7E, U'~'},      {0x7F, U'⌂'}, {0x80, U'Ç'}, {0x9B, U'¢'},
      {0x9E, U'₧'}, {0xB0, U'░'}, {0xB3, U'│'},      {0xC4, U'─'}, {0xC9, U'╔'}, {0xCD, U'═'},
      {0xDB, U'█'}, {0xDC, U'▄'}, {0xDF, U'▀'},      {0xE1, U'ß'}, {0xE6, U'µ'}, {0xF9, U'∙'},
      {0xFA, U'·'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.glyph) << std::hex << int{c.byte};
  }
}

TEST(Cp437Test, Utf8OfOneTwoAndThreeByteGlyphs) {
  EXPECT_EQ(Cp437ToUtf8('A'), "A");
  EXPECT_EQ(Cp437ToUtf8(0x00), " ");
  EXPECT_EQ(Cp437ToUtf8(0x81), "ü");
  EXPECT_EQ(Cp437ToUtf8(0xC9), "╔");
  EXPECT_EQ(Cp437ToUtf8(0x01), "☺");
  EXPECT_EQ(Cp437ToUtf8(0xFF), "\u00A0");
}

TEST(Cp437Test, EveryByteHasItsOwnGlyphExceptTheBlanks) {
  // Only 0x00 and 0x20 share a glyph; every other byte is told apart.
  for (int a = 1; a < 256; ++a) {
    for (int b = a + 1; b < 256; ++b) {
      ASSERT_NE(Cp437ToUnicode(static_cast<std::uint8_t>(a)),
                Cp437ToUnicode(static_cast<std::uint8_t>(b)))
          << a << " " << b;
    }
  }
}

}  // namespace
