#include "game/shell/title_screens.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/shell_fixture.h"

namespace {

using TitleScreensTest = ShellFixture;

TEST_F(TitleScreensTest, BannerDrawsSkyShoreWaterPadsAndActors) {
  DrawTitleBanner(out);

  // Which background each banner row is, away from the pieces on it.
  const int rowBacks[] = {0, 3, 3, 3, 3, 3, 2, 1, 1};
  for (int y = 1; y <= 8; ++y) {
    EXPECT_EQ(BackAt(1, y), rowBacks[y]) << "row " << y;
    EXPECT_EQ(BackAt(80, y), rowBacks[y]) << "row " << y;
  }

  struct Piece {
    int x, y;
    const char* text;
    int fore, back;
  };
  const Piece pieces[] = {
      {34, 2, " T H E   F E N ", 14, 3},
      {27, 4, "Who can eat the most flies?!", 15, 3},
      // the pads, with the frogs on them
      {20, 7, "  o.o___  ", 10, 2},
      {20, 8, " (<->___) ", 10, 2},
      {60, 7, "  o.o___  ", 10, 2},
      {60, 8, " (<->___) ", 10, 2},
      {22, 7, "o.o", 15, 0},  // the caller's frog in black cells on the pad
      {22, 8, "<->", 15, 0},
      {62, 7, "o.o", 5, 0},  // the CPU frog
      {62, 8, "<->", 5, 0},
      {40, 6, "X", 13, 0},  // the dragonfly on the shore
      {33, 5, "x", 8, 0},   // the flies in the sky
      {48, 5, "x", 8, 0},
  };
  for (const Piece& p : pieces) {
    EXPECT_EQ(TextAt(p.x, p.y, static_cast<int>(std::string_view(p.text).size())), p.text);
    // the last character too: a piece is all one colour
    for (int x : {p.x, p.x + static_cast<int>(std::string_view(p.text).size()) - 1}) {
      EXPECT_EQ(ForeAt(x, p.y), p.fore) << p.text;
      EXPECT_EQ(BackAt(x, p.y), p.back) << p.text;
    }
  }
  EXPECT_EQ(BackAt(21, 7), 2);  // the pad around the frog stays green
  EXPECT_EQ(BackAt(25, 7), 2);

  // Rows 9 on are black and empty for the menu.
  for (int y = 9; y <= 24; ++y) {
    EXPECT_TRUE(BlankRow(y)) << "row " << y;
    EXPECT_EQ(BackAt(1, y), 0);
  }
  EXPECT_EQ(out.textBack, 0);
  EXPECT_TRUE(ScreensAgree());
}

// The cells of a picture row between two columns: glyphs from the block
// set, and colours from the given sets.
void ExpectArtCells(int y, int firstX, int lastX, const std::set<int>& fores,
                    const std::set<int>& backs) {
  const std::set<std::uint8_t> glyphs{0xDF, 0xDC, 0xDB, 0xDD, 0xDE, 0xB0, 0xB1, 0xB2, 0xFA, 0xF8};
  for (int x = firstX; x <= lastX; ++x) {
    const ConsoleCell cell = ConsoleCellAt(x, y);
    const int back = (cell.attribute >> 4) & 0x07;
    EXPECT_TRUE(backs.count(back)) << "(" << x << "," << y << ") background " << back;
    if (cell.glyph == ' ') continue;
    EXPECT_TRUE(glyphs.count(cell.glyph)) << "(" << x << "," << y << ") glyph " << +cell.glyph;
    EXPECT_TRUE(fores.count(cell.attribute & 0x0F)) << "(" << x << "," << y << ") colour";
  }
}

// Outside its columns a picture row is blank and black.
void ExpectNothingOutside(int y, int firstX, int lastX) {
  for (int x = 1; x <= 80; ++x) {
    if (x >= firstX && x <= lastX) continue;
    const ConsoleCell cell = ConsoleCellAt(x, y);
    EXPECT_TRUE(cell.glyph == ' ' && (cell.attribute & 0x70) == 0) << "(" << x << "," << y << ")";
  }
}

TEST_F(TitleScreensTest, IntroPlacesLogoNameAndPromptWithinTheirBounds) {
  line.Feed("\r");
  ShowIntro(out, keys, Session());

  EXPECT_TRUE(BlankRow(1));
  EXPECT_TRUE(BlankRow(2));
  for (int y = 3; y <= 7; ++y) {
    ExpectArtCells(y, 17, 59, {1, 9, 10}, {0, 1, 7});
    ExpectNothingOutside(y, 17, 59);
  }
  EXPECT_EQ(TextAt(44, 8, 15), "S O F T W A R E");
  EXPECT_EQ(ForeAt(44, 8), 15);
  EXPECT_EQ(ForeAt(58, 8), 15);
  EXPECT_EQ(TextAt(59, 8, 22), std::string(22, ' '));
  ExpectArtCells(8, 17, 43, {1, 9, 10}, {0, 1, 7});
  ExpectNothingOutside(8, 17, 58);
  // the logo uses each of its colours
  std::set<int> logoColours;
  for (int y = 3; y <= 8; ++y) {
    for (int x = 17; x <= 43; ++x) logoColours.insert(ForeAt(x, y));
  }
  EXPECT_TRUE(logoColours.count(1) && logoColours.count(9));

  EXPECT_TRUE(BlankRow(9));
  EXPECT_TRUE(BlankRow(10));
  EXPECT_EQ(ConsoleRowText(11).find_first_not_of(' '), 32u);
  EXPECT_EQ(TextAt(33, 11, 15), "P R E S E N T S");
  EXPECT_EQ(ForeAt(33, 11), 15);
  EXPECT_TRUE(BlankRow(12));
  EXPECT_TRUE(BlankRow(13));

  for (int y = 14; y <= 19; ++y) {
    ExpectArtCells(y, 7, 43, {14, 6}, {0, 6});
    ExpectArtCells(y, 44, 75, {9, 1}, {0, 1, 3, 7});
    ExpectNothingOutside(y, 7, 75);
  }
  // Both words are there: the first in yellow, the second in light blue.
  EXPECT_EQ(ForeAt(9, 14), 14);
  EXPECT_EQ(ForeAt(46, 15), 9);

  EXPECT_EQ(ConsoleRowText(20).find_first_not_of(' '), 12u);
  EXPECT_EQ(ForeAt(13, 20), 8);
  EXPECT_TRUE(BlankRow(21));
  EXPECT_TRUE(BlankRow(22));
  ExpectEnterPrompt(35, 23);
  EXPECT_EQ(out.textFore, 7);
  EXPECT_EQ(out.textBack, 0);
  EXPECT_TRUE(ScreensAgree());
}

}  // namespace
