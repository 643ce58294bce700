#include "door/terminal/output.h"

#include <gtest/gtest.h>

#include <string>

#include "door/record/door_session.h"
#include "door/terminal/string_sink.h"
#include "door/terminal/terminal_fixture.h"
#include "platform/colours.h"
#include "platform/local_console.h"
#include "tests/support/vterm_screen.h"

namespace {

const std::string E = "\x1b[";

using OutputTest = TerminalFixture;

struct ColourCase {
  int oldFore;
  int back;
  int colour;
  const char* sent;  // after ESC[, without the final m; nullptr: nothing sent
  const char* probe;
};

// One case per cell of the group table (new group by old group), on a black
// background and on green, where a reset has to put the background back.
const ColourCase foregroundCases[] = {
    {3, 0, 4, "31", "plain from plain"},
    {12, 0, 4, "0;31", "plain from bright: reset"},
    {12, 2, 4, "0;31;42", "plain from bright: reset, background restored"},
    {17, 0, 4, "0;31", "plain from blinking"},
    {17, 2, 4, "0;31;42", "plain from blinking on green"},
    {30, 0, 4, "0;31", "plain from bright blinking"},
    {30, 2, 4, "0;31;42", "plain from bright blinking on green"},
    {3, 0, 9, "1;34", "bright from plain"},
    {3, 2, 9, "1;34", "bright from plain keeps the background without restore"},
    {12, 2, 9, "34", "bright from bright"},
    {17, 0, 9, "0;1;34", "bright from blinking"},
    {17, 2, 9, "0;1;34;42", "bright from blinking on green"},
    {24, 2, 9, "0;1;34;42", "bright from bright blinking on green"},
    {24, 0, 9, "0;1;34", "bright from bright blinking on black"},
    {3, 0, 20, "5;31", "blinking from plain"},
    {12, 0, 20, "0;5;31", "blinking from bright"},
    {12, 2, 20, "0;5;31;42", "blinking from bright on green"},
    {17, 2, 20, "31", "blinking from blinking"},
    {30, 0, 20, "0;5;31", "blinking from bright blinking"},
    {30, 2, 20, "0;5;31;42", "blinking from bright blinking on green"},
    {3, 2, 30, "1;5;33", "bright blinking from plain"},
    {12, 2, 30, "5;33", "bright blinking from bright"},
    {17, 2, 30, "1;33", "bright blinking from blinking"},
    {24, 2, 30, "33", "bright blinking from bright blinking"},
    {12, 0, 7, "0", "light grey on black is the reset"},
    {30, 0, 7, "0", "light grey on black from bright blinking"},
    {12, 2, 7, "0;37;42", "light grey on green from bright"},
    {3, 2, 7, "37", "light grey on green from plain"},
    {3, 0, 3, nullptr, "the colour in force"},
    {3, 0, 32, nullptr, "out of range"},
    {3, 0, 255, nullptr, "out of range"},
};

TEST_F(OutputTest, SetForegroundSendsTheShortestChange) {
  for (const ColourCase& c : foregroundCases) {
    SCOPED_TRACE(c.probe);
    out.textFore = static_cast<std::uint8_t>(c.oldFore);
    out.textBack = static_cast<std::uint8_t>(c.back);
    line.TakeSent();
    SetForeground(out, c.colour);
    if (c.sent == nullptr) {
      EXPECT_EQ(line.TakeSent(), "");
      EXPECT_EQ(out.textFore, c.oldFore);
    } else {
      EXPECT_EQ(line.TakeSent(), E + c.sent + "m");
      EXPECT_EQ(out.textFore, c.colour);
    }
    EXPECT_EQ(out.textBack, c.back);
  }
}

TEST_F(OutputTest, EveryBaseColourMapsToItsAnsiCode) {
  // From bright on blue the reset is needed, so foreground and background
  // codes both show.
  const char* expected[] = {"0;30;44", "0;34;44", "0;32;44", "0;36;44",
                            "0;31;44", "0;35;44", "0;33;44", "0;37;44"};
  for (int colour = 0; colour < 8; ++colour) {
    out.textFore = 15;
    out.textBack = 1;
    SetForeground(out, colour);
    EXPECT_EQ(line.TakeSent(), E + expected[colour] + "m") << colour;
  }
  const char* backgrounds[] = {"40", "44", "42", "46", "41", "45", "43", "47"};
  for (int colour = 0; colour < 8; ++colour) {
    out.textFore = 3;
    out.textBack = colour == 0 ? 1 : 0;
    SetBackground(out, colour);
    EXPECT_EQ(line.TakeSent(), E + backgrounds[colour] + "m") << colour;
  }
}

TEST_F(OutputTest, SetBackgroundRules) {
  out.textFore = 7;
  out.textBack = 3;
  SetBackground(out, 0);
  EXPECT_EQ(line.TakeSent(), E + "0m") << "light grey on black is the reset";
  SetBackground(out, 0);
  EXPECT_EQ(line.TakeSent(), "") << "the background in force";
  SetBackground(out, 8);
  EXPECT_EQ(line.TakeSent(), "");
  EXPECT_EQ(out.textBack, 0);
  out.textFore = 14;
  SetBackground(out, 0);
  EXPECT_EQ(line.TakeSent(), "");
  SetBackground(out, 5);
  EXPECT_EQ(line.TakeSent(), E + "45m");
  EXPECT_EQ(out.textBack, 5);
  EXPECT_EQ(localConsole.attribute & 0x70, 0x50);
}

TEST_F(OutputTest, SetColoursRules) {
  struct Case {
    int oldFore, oldBack, fore, back;
    const char* sent;
    const char* probe;
  } cases[] = {
      {7, 0, 14, 1, "1;33;44", "bright on blue"},
      {15, 3, 1, 0, "0;34", "the reset already gives black"},
      {15, 3, 1, 4, "0;34;41", "reset, then the new background"},
      {3, 2, 5, 0, "35;40", "no reset: black is sent"},
      {28, 6, 7, 0, "0", "light grey on black"},
      {15, 3, 7, 0, "0", "light grey on black"},
      {7, 0, 7, 5, "45", "only the background changes"},
      {7, 5, 12, 5, "1;31", "only the foreground changes"},
      {7, 5, 7, 5, nullptr, "both in force"},
      {7, 0, 5, 9, nullptr, "background out of range"},
      {7, 0, 32, 1, nullptr, "foreground out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.probe);
    out.textFore = static_cast<std::uint8_t>(c.oldFore);
    out.textBack = static_cast<std::uint8_t>(c.oldBack);
    SetColours(out, c.fore, c.back);
    if (c.sent == nullptr) {
      EXPECT_EQ(line.TakeSent(), "");
      EXPECT_EQ(out.textFore, c.oldFore);
      EXPECT_EQ(out.textBack, c.oldBack);
    } else {
      EXPECT_EQ(line.TakeSent(), E + c.sent + "m");
      EXPECT_EQ(out.textFore, c.fore);
      EXPECT_EQ(out.textBack, c.back);
    }
  }
}

TEST_F(OutputTest, WorkedSequences) {
  SetColours(out, 14, 1);
  SetForeground(out, 7);
  SetBackground(out, 0);
  SetForeground(out, 12);
  EXPECT_EQ(line.TakeSent(), E + "1;33;44m" + E + "0;37;44m" + E + "0m" + E + "1;31m");
  out.textFore = 11;
  SetForeground(out, 3);
  EXPECT_EQ(line.TakeSent(), E + "0;36m");
}

TEST_F(OutputTest, LocalAttributeFollowsTheColours) {
  SetColours(out, 14, 1);
  EXPECT_EQ(localConsole.attribute, 0x1E);
  SetForeground(out, 20);  // red, blinking
  EXPECT_EQ(localConsole.attribute, 0x94);
  SetBackground(out, 6);
  EXPECT_EQ(localConsole.attribute, 0xE4);
  EXPECT_EQ(Session().currentFore, 20);
  EXPECT_EQ(Session().currentBack, 6);

  // The colour in force changes nothing locally, even when the local
  // attribute was changed meanwhile.
  ConsoleSetAttribute(0x07);
  SetForeground(out, 20);
  EXPECT_EQ(localConsole.attribute, 0x07);

  // MONO: the attribute stays, the colour is still remembered.
  ChangeSession([&](DoorSession& s) { s.configuration.localColour = false; });
  SetForeground(out, 9);
  EXPECT_EQ(localConsole.attribute, 0x07);
  EXPECT_EQ(Session().currentFore, 9);
  EXPECT_EQ(line.TakeSent(), E + "1;33;44m" + E + "0;5;31;44m" + E + "43m" + E + "0;1;34;43m");
}

TEST_F(OutputTest, LocalModeSendsNothingAndNeverTestsTheCarrier) {
  ChangeSession([&](DoorSession& s) { s.localMode = true; });
  line.DropCarrier();
  SetColours(out, 14, 1);
  WriteText(out, "Hi");
  WriteLine(out, "there");
  MoveCursor(out, 5, 5);
  ClearToEndOfLine(out);
  SetForeground(out, 7);
  SetBackground(out, 0);
  ClearScreen(out);
  EXPECT_EQ(line.sent, "");
  EXPECT_EQ(out.textFore, 7);
  EXPECT_EQ(out.textBack, 0);
  EXPECT_EQ(localConsole.attribute, 0x07);
}

TEST_F(OutputTest, WriteLineCutsToTheTextCapacity) {
  struct Case {
    std::size_t length;
    const char* ending;
  } cases[] = {{253, "\r\n"}, {254, "\r"}, {255, ""}, {300, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    ConsoleClearWindow();
    const std::string text(c.length, 'a');
    WriteLine(out, text);
    const std::string sentText(std::min<std::size_t>(c.length, 255), 'a');
    EXPECT_EQ(line.TakeSent(), sentText + c.ending);
    // The local console always gets its line break: 255 characters fill
    // three rows and 15 columns of the fourth.
    const int written = static_cast<int>(std::min<std::size_t>(c.length, 255));
    EXPECT_EQ(ConsoleWhereX(), 1);
    EXPECT_EQ(ConsoleWhereY(), written / 80 + 2);
  }
}

TEST_F(OutputTest, WriteTextSendsAndDraws) {
  MoveCursor(out, 10, 3);
  WriteText(out, "Fen\r\n!");
  EXPECT_EQ(line.TakeSent(), E + "3;10f" + "Fen\r\n!");
  EXPECT_EQ(RowPart(3, 10, 3), "Fen");
  EXPECT_EQ(RowPart(4, 1, 1), "!");
  WriteText(out, std::string(300, 'b'));
  EXPECT_EQ(line.TakeSent(), std::string(255, 'b'));
}

TEST_F(OutputTest, MoveCursorOutsideTheWindow) {
  MoveCursor(out, 80, 24);
  EXPECT_EQ(line.TakeSent(), E + "24;80f");
  EXPECT_EQ(localConsole.cursorX, 80);
  EXPECT_EQ(localConsole.cursorY, 24);
  MoveCursor(out, 1, 25);
  EXPECT_EQ(line.TakeSent(), E + "25;1f");
  EXPECT_EQ(localConsole.cursorX, 80) << "row 25 is outside the window";
  EXPECT_EQ(localConsole.cursorY, 24);
  MoveCursor(out, 81, 1);
  EXPECT_EQ(line.TakeSent(), E + "1;81f");
  EXPECT_EQ(localConsole.cursorY, 24);
}

TEST_F(OutputTest, ClearScreenAndClearToEndOfLine) {
  SetColours(out, 15, 4);
  line.TakeSent();
  ConsoleWrite("junk");
  ClearScreen(out);
  EXPECT_EQ(line.TakeSent(), E + "2J" + E + "H");
  EXPECT_EQ(ConsoleCellAt(1, 1), (ConsoleCell{' ', 0x4F}));
  EXPECT_EQ(ConsoleCellAt(80, 24), (ConsoleCell{' ', 0x4F}));
  EXPECT_EQ(ConsoleCellAt(1, 25), (ConsoleCell{' ', 0x07})) << "the status row is not cleared";
  EXPECT_EQ(localConsole.cursorX, 1);
  EXPECT_EQ(localConsole.cursorY, 1);
  MoveCursor(out, 70, 5);
  SetBackground(out, 2);
  line.TakeSent();
  ClearToEndOfLine(out);
  EXPECT_EQ(line.TakeSent(), E + "K");
  EXPECT_EQ(AttributeAt(70, 5), 0x2F);
  EXPECT_EQ(AttributeAt(80, 5), 0x2F);
  EXPECT_EQ(AttributeAt(69, 5), 0x4F);
}

TEST_F(OutputTest, LocalScreenOff) {
  ChangeSession([&](DoorSession& s) { s.configuration.localScreenOff = true; });
  ClearScreen(out);
  EXPECT_EQ(line.TakeSent(), E + "2J" + E + "H");
  // The window in the status colours, light grey on blue, and the notice.
  EXPECT_EQ(AttributeAt(1, 1), 0x17);
  EXPECT_EQ(AttributeAt(80, 24), 0x17);
  EXPECT_EQ(RowPart(10, 34, 12), "The Fen v1.0");
  EXPECT_EQ(RowPart(10, 33, 1), " ");
  EXPECT_EQ(RowPart(12, 26, 29), "Local screen mode turned off.");
  EXPECT_EQ(localConsole.cursorX, 1);
  EXPECT_EQ(localConsole.cursorY, 1);

  // Text moves the local cursor without drawing; a position past column 80
  // is ignored.
  const LocalConsole before = localConsole;
  MoveCursor(out, 78, 3);
  WriteText(out, "abc");
  EXPECT_EQ(line.TakeSent(), E + "3;78f" + "abc");
  EXPECT_EQ(localConsole.cursorX, 78);
  MoveCursor(out, 10, 3);
  WriteText(out, "abc");
  EXPECT_EQ(localConsole.cursorX, 13);
  WriteLine(out, "xy");
  EXPECT_EQ(localConsole.cursorX, 1);
  EXPECT_EQ(localConsole.cursorY, 4);
  line.TakeSent();

  // Colours are sent but leave the local attribute alone.
  SetColours(out, 14, 1);
  SetForeground(out, 12);
  EXPECT_EQ(line.TakeSent(), E + "1;33;44m" + E + "31m");
  EXPECT_EQ(localConsole.attribute, 0x17);
  EXPECT_EQ(localConsole.cells, before.cells) << "nothing was drawn";
}

TEST_F(OutputTest, BothScreensAgree) {
  ClearScreen(out);
  SetColours(out, 14, 1);
  MoveCursor(out, 10, 5);
  WriteText(out, "Hello, fen");
  SetForeground(out, 7);
  WriteText(out, " grey on blue ");
  ClearToEndOfLine(out);
  SetBackground(out, 0);
  MoveCursor(out, 1, 20);
  SetForeground(out, 28);
  WriteText(out, "\xB3 blinking red \xB3");
  SetColours(out, 1, 4);
  WriteLine(out, " blue on red");
  SetColours(out, 10, 6);
  WriteText(out,
            "green on brown, then a wrap at the right edge ....................................");
  SetColours(out, 15, 3);
  MoveCursor(out, 75, 24);
  WriteText(out, "edge");
  SetColours(out, 7, 0);
  MoveCursor(out, 40, 12);
  WriteText(out, "\xAF done");

  CallerScreen screen;
  FeedCaller(screen);
  EXPECT_TRUE(screen.AgreesWithLocalConsole());
  EXPECT_EQ(screen.CursorX(), localConsole.cursorX);
  EXPECT_EQ(screen.CursorY(), localConsole.cursorY);
}

// A string sink keeps its bytes whatever the session is: in a local session
// too, nothing reaching the caller's line, starting from light grey on black
// and leaving the door's sink with the colours it had.
TEST_F(OutputTest, AStringSinkInALocalSessionKeepsItsBytesAndLeavesTheDoorsColours) {
  for (const bool local : {true, false}) {
    SCOPED_TRACE(local ? "local" : "remote");
    Restart();
    ChangeSession([&](DoorSession& s) { s.localMode = local; });
    SetColours(out, colour::yellow, colour::blue);
    line.TakeSent();
    StringSink bulletin;
    WriteText(bulletin, "x");
    SetForeground(bulletin, colour::lightRed);
    EXPECT_EQ(bulletin.bytes, E + "0mx" + E + "1;31m");
    EXPECT_EQ(line.TakeSent(), "");
    EXPECT_EQ(Session().localMode, local);
    EXPECT_EQ(out.textFore, colour::yellow);
    EXPECT_EQ(out.textBack, colour::blue);
    // The session's own output goes where it went before.
    WriteText(out, "y");
    EXPECT_EQ(line.TakeSent(), local ? "" : "y");
  }
}

}  // namespace
