#include "door/terminal/sysop_controls.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "door/record/door_log.h"
#include "door/record/door_session.h"
#include "door/terminal/guards.h"
#include "door/terminal/key_input.h"
#include "door/terminal/terminal_fixture.h"
#include "platform/local_console.h"
#include "platform/local_keyboard.h"
#include "platform/program_end.h"
#include "tests/support/vterm_screen.h"

namespace {

using SysopControlsTest = TerminalFixture;

const std::string helpText =
    " F1=Help Toggle \xB3 F2=Chat \xB3 F7=+5Min \xB3 F8=-5Min \xB3 F10=Eject \xB3";
const std::string banner = " The SYSOP wants to chat with you.       [ESC] to exit.";

std::string Blanks(std::size_t n) {
  return std::string(n, ' ');
}

// What the caller receives when a chat opens, from light grey on black.
std::string ChatOpening() {
  std::string bytes = "\x1b[19;1f\x1b[30;43m" + banner + "\x1b[K\x1b[0m";
  for (int row = 20; row <= 24; ++row) bytes += "\x1b[" + std::to_string(row) + ";1f\x1b[K";
  return bytes + "\x1b[20;1f\xAF\x1b[1;36m";
}

// What CHARSET AUTO chose for the caller follows the help line, short of the
// clock's columns.
TEST_F(SysopControlsTest, TheHelpLineNamesTheCharsetTheProbeChose) {
  ChangeSession([](DoorSession& s) { s.probedCharset = "UTF-8"; });
  LocalKeyboardFeed(FunctionKey(1) + "x");
  EXPECT_EQ(ReadKey(out, keys, Session()), 'x');
  EXPECT_EQ(RowPart(25, 1, 80), helpText + " AUTO UTF-8" + Blanks(1) + "30:00  ");
  EXPECT_EQ(line.sent, "") << "the help line is local only";
}

TEST_F(SysopControlsTest, HelpLinePressedTwice) {
  // F1 inside a key wait never reaches the game.
  LocalKeyboardFeed(FunctionKey(1) + "x");
  EXPECT_EQ(ReadKey(out, keys, Session()), 'x');
  EXPECT_TRUE(Session().helpLineShown);
  EXPECT_EQ(RowPart(25, 1, 61), helpText);
  EXPECT_EQ(RowPart(25, 62, 19), Blanks(12) + "30:00  ") << "the clock runs beside it";
  EXPECT_EQ(AttributeAt(1, 25), 0x17);
  EXPECT_TRUE(localConsole.cursorVisible);
  EXPECT_EQ(localConsole.windowBottom, 24);
  EXPECT_EQ(line.sent, "") << "the help line is local only";

  clock.Advance(1000);
  RefreshStatusLine(out, Session());
  EXPECT_EQ(RowPart(25, 1, 61), helpText) << "it stays up";
  EXPECT_EQ(RowPart(25, 74, 5), "29:59");

  // The second press writes it once more; the next refresh replaces it.
  ToggleHelpLine();
  EXPECT_EQ(RowPart(25, 1, 80), helpText + Blanks(19));
  EXPECT_FALSE(Session().helpLineShown);
  EXPECT_TRUE(Session().statusRedraw);
  EXPECT_EQ(Session().statusSecondsShown, std::nullopt);
  RefreshStatusLine(out, Session());
  EXPECT_EQ(RowPart(25, 1, 9), "JOHN DOE ");
  EXPECT_EQ(RowPart(25, 30, 21), "The Fen v1.0 - Node 1");
  EXPECT_EQ(RowPart(25, 74, 5), "29:59");
}

TEST_F(SysopControlsTest, ChatColoursEachSideAndBothScreensAgree) {
  LocalKeyboardFeed(FunctionKey(2));
  clock.At(100, [] { LocalKeyboardFeed("a"); });
  clock.At(200, [this] { line.Feed("b"); });
  clock.At(300, [this] { line.Feed("c"); });
  clock.At(400, [] { LocalKeyboardFeed("d"); });
  bool checked = false;
  clock.At(450, [this, &checked] {
    checked = true;
    EXPECT_EQ(line.sent, ChatOpening() + "a\x1b[33mbc\x1b[36md");
    EXPECT_EQ(RowPart(19, 1, 80), banner + Blanks(80 - banner.size()));
    EXPECT_EQ(AttributeAt(1, 19), 0x60);
    EXPECT_EQ(AttributeAt(80, 19), 0x60) << "the rest of the banner row is brown";
    EXPECT_EQ(RowPart(20, 1, 5),
              "\xAF"
              "abcd");
    EXPECT_EQ(AttributeAt(1, 20), 0x07);
    EXPECT_EQ(AttributeAt(2, 20), 0x0B) << "sysop light cyan";
    EXPECT_EQ(AttributeAt(3, 20), 0x0E) << "caller yellow";
    EXPECT_EQ(AttributeAt(4, 20), 0x0E);
    EXPECT_EQ(AttributeAt(5, 20), 0x0B);
    CallerScreen screen;
    screen.Feed(line.sent);
    EXPECT_TRUE(screen.AgreesWithLocalConsole());
  });
  clock.At(500, [] { LocalKeyboardFeed("\x1b"); });

  EXPECT_EQ(ReadKey(out, keys, Session()), 3);
  EXPECT_TRUE(checked);
  EXPECT_FALSE(Session().chatActive);
  EXPECT_EQ(out.textFore, 7);
  EXPECT_EQ(out.textBack, 0);
  for (int row = 19; row <= 24; ++row) EXPECT_EQ(RowPart(row, 1, 80), Blanks(80)) << row;
  std::string closing = "\x1b\x1b[0m";
  for (int row = 19; row <= 24; ++row) closing += "\x1b[" + std::to_string(row) + ";1f\x1b[K";
  EXPECT_EQ(line.sent, ChatOpening() + "a\x1b[33mbc\x1b[36md" + closing);
}

TEST_F(SysopControlsTest, BackspaceAndWordWrap) {
  // 70 letters, a blank, then "ab", backspace, "c": "ac" on screen and in the
  // word; "d" passes column 75 and the word moves to the next line whole.
  LocalKeyboardFeed(FunctionKey(2) + std::string(70, 'x') + " ab\bcd");
  bool checked = false;
  clock.At(500, [this, &checked] {
    checked = true;
    EXPECT_EQ(RowPart(20, 1, 80), std::string("\xAF").append(70, 'x').append(Blanks(9)));
    EXPECT_EQ(RowPart(21, 1, 4), "acd ");
    EXPECT_EQ(localConsole.cursorX, 4);
    EXPECT_EQ(localConsole.cursorY, 21);
    CallerScreen screen;
    screen.Feed(line.sent);
    EXPECT_TRUE(screen.AgreesWithLocalConsole());
  });
  clock.At(1000, [] { LocalKeyboardFeed("\x1b"); });
  EXPECT_EQ(ReadKey(out, keys, Session()), 3);
  EXPECT_TRUE(checked);
}

TEST_F(SysopControlsTest, LineWithoutABlankBreaksPastColumn75) {
  LocalKeyboardFeed(FunctionKey(2) + std::string(74, 'y') + "z");
  bool checked = false;
  clock.At(500, [&checked] {
    checked = true;
    EXPECT_EQ(RowPart(20, 1, 80), std::string("\xAF").append(74, 'y').append(Blanks(5)));
    EXPECT_EQ(RowPart(21, 1, 2), "z ") << "no prompt mark on a wrapped line";
  });
  clock.At(1000, [] { LocalKeyboardFeed("\x1b"); });
  EXPECT_EQ(ReadKey(out, keys, Session()), 3);
  EXPECT_TRUE(checked);
}

TEST_F(SysopControlsTest, ReturnsFillTheRowsThenAlternateHalves) {
  LocalKeyboardFeed(FunctionKey(2) + "111\r2\r3\r4\r5\r6\r7\r8\r9");
  bool checked = false;
  clock.At(500, [this, &checked] {
    checked = true;
    const char* rows[] = {
        "\xAF"
        "6",
        "\xAF"
        "7",
        "\xAF"
        "8",
        "\xAF"
        "9",
        "",
        ""};
    for (int row = 19; row <= 24; ++row) {
      const std::string text = rows[row - 19];
      EXPECT_EQ(RowPart(row, 1, 80), text + Blanks(80 - text.size())) << row;
    }
    CallerScreen screen;
    screen.Feed(line.sent);
    EXPECT_TRUE(screen.AgreesWithLocalConsole());
  });
  clock.At(1000, [] { LocalKeyboardFeed("\x1b"); });
  EXPECT_EQ(ReadKey(out, keys, Session()), 3);
  EXPECT_TRUE(checked);
}

TEST_F(SysopControlsTest, SecondF2DuringAChatDoesNothingAndTheCallerCanEndIt) {
  LocalKeyboardFeed(FunctionKey(2) + FunctionKey(2) + "a");
  clock.At(500, [this] { line.Feed("\x1b"); });
  EXPECT_EQ(ReadKey(out, keys, Session()), 3);
  EXPECT_EQ(line.sent.find(banner), line.sent.rfind(banner)) << "one chat only";
  EXPECT_EQ(line.sent.substr(0, ChatOpening().size() + 1), ChatOpening() + "a");
}

TEST_F(SysopControlsTest, ChatWithLocalScreenOffStillWraps) {
  // The local cursor does not move back with the local screen off; the
  // erasing before a wrap must end all the same.
  ChangeSession([&](DoorSession& s) { s.configuration.localScreenOff = true; });
  LocalKeyboardFeed(FunctionKey(2) + std::string(70, 'x') + " abc");
  clock.At(1000, [] { LocalKeyboardFeed("\x1b"); });
  EXPECT_EQ(ReadKey(out, keys, Session()), 3);
  CallerScreen screen;
  screen.Feed(line.sent.substr(0, line.sent.find('\x1b', ChatOpening().size())));
  EXPECT_EQ(screen.RowText(21).substr(0, 4), "abc ");
}

TEST_F(SysopControlsTest, TimeKeysAccumulate) {
  EXPECT_EQ(SysopKey(out, 7), SysopRequest::none);
  SysopKey(out, 7);
  SysopKey(out, 8);
  EXPECT_EQ(Session().timeAdjust, 5);
  for (int n : {3, 4, 5, 6, 9}) EXPECT_EQ(SysopKey(out, n), SysopRequest::none);
  EXPECT_EQ(Session().timeAdjust, 5);
  EXPECT_EQ(line.sent, "");
  // F2 only asks the key loop to open a chat; inside one it asks nothing.
  EXPECT_EQ(SysopKey(out, 2), SysopRequest::openChat);
  EXPECT_EQ(line.sent, "");
  OpenChat(out);
  EXPECT_EQ(SysopKey(out, 2), SysopRequest::none);
}

TEST_F(SysopControlsTest, EjectEndsTheSessionWithAFarewell) {
  LocalKeyboardFeed(FunctionKey(10));
  EXPECT_EQ(EndLineOf([this] { ReadKey(out, keys, Session()); }),
            "session end: sysop eject (exit code 0)");
  const std::string farewell = "The SYSOP has terminated the game and is returning you to the BBS!";
  EXPECT_EQ(line.sent, "\r\n\r\n\x1b[1;37m" + farewell);
  EXPECT_EQ(RowPart(3, 1, static_cast<int>(farewell.size())), farewell);
  EXPECT_EQ(AttributeAt(1, 3), 0x0F);
  EXPECT_EQ(clock.Elapsed(), 500);
}

}  // namespace
