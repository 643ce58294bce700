#include "platform/local_console.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class LocalConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { ConsoleReset(); }

  // The glyphs of columns left..right of row y.
  static std::string Text(int y, int left, int right) {
    return ConsoleRowText(y).substr(static_cast<std::size_t>(left - 1),
                                    static_cast<std::size_t>(right - left + 1));
  }
};

TEST_F(LocalConsoleTest, ResetGivesBlankGreyScreenWithCursorHome) {
  ConsoleSetWindow(10, 5, 20, 8);
  ConsoleSetAttribute(0x1E);
  ConsoleWrite("x");
  ConsoleSetCursorVisible(false);
  ConsoleReset();
  for (int y = 1; y <= consoleRows; ++y) {
    for (int x = 1; x <= consoleColumns; ++x)
      ASSERT_EQ(ConsoleCellAt(x, y), (ConsoleCell{' ', 0x07}));
  }
  EXPECT_EQ(localConsole.windowLeft, 1);
  EXPECT_EQ(localConsole.windowTop, 1);
  EXPECT_EQ(localConsole.windowRight, 80);
  EXPECT_EQ(localConsole.windowBottom, 25);
  EXPECT_EQ(localConsole.cursorX, 1);
  EXPECT_EQ(localConsole.cursorY, 1);
  EXPECT_TRUE(localConsole.cursorVisible);
  EXPECT_EQ(localConsole.attribute, 0x07);
}

TEST_F(LocalConsoleTest, WritesInCurrentAttributeAndControlBytesAsGlyphs) {
  ConsoleSetAttribute(0x9E);  // yellow on blue, blinking
  ConsoleWrite(std::string("A\x1b\x01\x00\xdb", 5));
  EXPECT_EQ(ConsoleCellAt(1, 1), (ConsoleCell{'A', 0x9E}));
  EXPECT_EQ(ConsoleCellAt(2, 1), (ConsoleCell{0x1B, 0x9E}));  // ESC is drawn, not obeyed
  EXPECT_EQ(ConsoleCellAt(3, 1), (ConsoleCell{0x01, 0x9E}));
  EXPECT_EQ(ConsoleCellAt(4, 1), (ConsoleCell{0x00, 0x9E}));
  EXPECT_EQ(ConsoleCellAt(5, 1), (ConsoleCell{0xDB, 0x9E}));
  EXPECT_EQ(ConsoleWhereX(), 6);
}

TEST_F(LocalConsoleTest, CarriageReturnLineFeedBackspaceAndBell) {
  ConsoleSetWindow(11, 3, 30, 10);
  ConsoleWrite("abcd\rX");
  EXPECT_EQ(Text(3, 11, 14), "Xbcd");  // CR goes to the window's left column
  ConsoleWrite("\nY");                 // LF keeps the column
  EXPECT_EQ(ConsoleCellAt(12, 4).glyph, 'Y');
  EXPECT_EQ(ConsoleWhereX(), 3);
  EXPECT_EQ(ConsoleWhereY(), 2);
  ConsoleWrite("\b\b\b\bZ");  // BS stops at the window's edge and erases nothing
  EXPECT_EQ(Text(4, 11, 12), "ZY");
  const int bells = localConsole.bellsRung;
  const std::string before = ConsoleRowText(4);
  ConsoleWrite("\a\a");
  EXPECT_EQ(localConsole.bellsRung, bells + 2);
  EXPECT_EQ(ConsoleRowText(4), before);
  EXPECT_EQ(ConsoleWhereX(), 2);
}

TEST_F(LocalConsoleTest, WrapsAtWindowRightEdgeAndScrollsOnlyTheWindow) {
  ConsoleWrite("outside");  // row 1, outside the window below
  ConsoleSetWindow(5, 2, 8, 3);
  ConsoleSetAttribute(0x1F);
  ConsoleWrite("abcdefg");
  EXPECT_EQ(Text(2, 5, 8), "abcd");
  EXPECT_EQ(Text(3, 5, 8), "efg ");
  EXPECT_EQ(ConsoleWhereX(), 4);
  EXPECT_EQ(ConsoleWhereY(), 2);
  // Writing the window's last cell moves the cursor on, scrolling the window.
  ConsoleWrite("h");
  EXPECT_EQ(ConsoleWhereX(), 1);
  EXPECT_EQ(ConsoleWhereY(), 2);
  EXPECT_EQ(Text(2, 5, 8), "efgh");
  EXPECT_EQ(Text(3, 5, 8), "    ");
  EXPECT_EQ(ConsoleCellAt(5, 3).attribute, 0x1F);  // the new row in the current attribute
  EXPECT_EQ(Text(1, 1, 7), "outside");
  EXPECT_EQ(ConsoleCellAt(4, 2).glyph, ' ');  // left of the window untouched
  EXPECT_EQ(ConsoleCellAt(9, 2).glyph, ' ');
}

TEST_F(LocalConsoleTest, LineBreakAtTheBottomScrolls) {
  ConsoleSetWindow(1, 1, 80, 24);
  for (int i = 1; i <= 24; ++i) ConsoleWriteLine("line " + std::to_string(i));
  // The break after the 24th line scrolled the window: its last row is free.
  EXPECT_EQ(Text(1, 1, 6), "line 2");
  EXPECT_EQ(Text(23, 1, 7), "line 24");
  EXPECT_EQ(Text(24, 1, 7), "       ");
  EXPECT_EQ(ConsoleWhereY(), 24);
  EXPECT_EQ(ConsoleWhereX(), 1);
  EXPECT_EQ(Text(25, 1, 6), "      ");  // the row below the window stays
}

TEST_F(LocalConsoleTest, GotoIsRelativeToWindowAndIgnoresOutsidePositions) {
  ConsoleSetWindow(10, 5, 19, 9);  // 10 columns, 5 rows
  ConsoleGotoXY(3, 2);
  EXPECT_EQ(localConsole.cursorX, 12);
  EXPECT_EQ(localConsole.cursorY, 6);
  struct Case {
    int x, y;
  };
  for (const Case c :
       {Case{0, 1}, Case{1, 0}, Case{11, 1}, Case{1, 6}, Case{-5, 3}, Case{80, 25}}) {
    ConsoleGotoXY(c.x, c.y);
    EXPECT_EQ(ConsoleWhereX(), 3) << c.x << "," << c.y;
    EXPECT_EQ(ConsoleWhereY(), 2) << c.x << "," << c.y;
  }
  ConsoleGotoXY(10, 5);  // the window's last cell is inside
  EXPECT_EQ(localConsole.cursorX, 19);
  EXPECT_EQ(localConsole.cursorY, 9);
}

TEST_F(LocalConsoleTest, ClearWindowAndClearToEndOfLineStayInTheWindow) {
  for (int y = 1; y <= 25; ++y) {
    ConsoleGotoXY(1, y);
    ConsoleWrite(std::string(80, '#'));
  }
  ConsoleSetWindow(21, 4, 40, 6);
  ConsoleSetAttribute(0x20);
  ConsoleGotoXY(5, 2);
  ConsoleClearToEndOfLine();
  EXPECT_EQ(Text(5, 20, 41), "#####" + std::string(16, ' ') + "#");
  EXPECT_EQ(ConsoleCellAt(40, 5), (ConsoleCell{' ', 0x20}));
  EXPECT_EQ(ConsoleWhereX(), 5);  // the cursor stays

  ConsoleSetAttribute(0x4F);
  ConsoleClearWindow();
  for (int y = 4; y <= 6; ++y) EXPECT_EQ(Text(y, 20, 41), "#" + std::string(20, ' ') + "#");
  EXPECT_EQ(ConsoleCellAt(30, 6), (ConsoleCell{' ', 0x4F}));
  EXPECT_EQ(Text(3, 21, 40), std::string(20, '#'));
  EXPECT_EQ(Text(7, 21, 40), std::string(20, '#'));
  EXPECT_EQ(ConsoleWhereX(), 1);
  EXPECT_EQ(ConsoleWhereY(), 1);
}

TEST_F(LocalConsoleTest, WindowThatDoesNotFitIsRefused) {
  ConsoleSetWindow(5, 5, 10, 10);
  for (auto window : {std::array{0, 1, 80, 25}, std::array{1, 1, 81, 25}, std::array{10, 1, 9, 25},
                      std::array{1, 26, 80, 26}}) {
    ConsoleSetWindow(window[0], window[1], window[2], window[3]);
    EXPECT_EQ(localConsole.windowLeft, 5);
    EXPECT_EQ(localConsole.windowBottom, 10);
  }
}

TEST_F(LocalConsoleTest, EveryChangeGrowsTheChangeCount) {
  auto count = localConsole.changeCount;
  auto grew = [&count] {
    const bool g = localConsole.changeCount > count;
    count = localConsole.changeCount;
    return g;
  };
  ConsoleWrite("a");
  EXPECT_TRUE(grew());
  ConsoleWrite("\a");
  EXPECT_TRUE(grew());
  ConsoleGotoXY(5, 5);
  EXPECT_TRUE(grew());
  ConsoleClearToEndOfLine();
  EXPECT_TRUE(grew());
  ConsoleClearWindow();
  EXPECT_TRUE(grew());
  ConsoleSetCursorVisible(false);
  EXPECT_TRUE(grew());
  ConsoleReset();
  EXPECT_TRUE(grew());
}

}  // namespace
