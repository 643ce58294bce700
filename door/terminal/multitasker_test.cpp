#include "door/terminal/multitasker.h"

#include <gtest/gtest.h>

#include <string>

#include "door/record/door_session.h"
#include "door/terminal/terminal_fixture.h"
#include "platform/local_console.h"
#include "platform/local_keyboard.h"
#include "platform/program_end.h"

namespace {

using MultitaskerTest = TerminalFixture;

TEST_F(MultitaskerTest, NoMultiplexerIsFound) {
  EXPECT_EQ(DetectMultitasker(), 0);
  EXPECT_EQ(CheckDesqview(), 0);
}

TEST_F(MultitaskerTest, StartUpLineNamesTheEnvironment) {
  struct Case {
    int code;
    const char* text;
  } cases[] = {
      {0, "No Multiplexer Detected"},   {1, "DESQview Detected"},
      {2, "Windows 3.xx Detected"},     {3, "OS/2 Detected"},
      {4, "Win/NT Detected"},           {5, "Dos 5.0 with Network Detected"},
      {6, "Dos 5.0+ Detected"},         {7, "No Multiplexer Detected"},
      {200, "No Multiplexer Detected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    Restart();
    ChangeSession([&](DoorSession& s) { s.multitasker = static_cast<std::uint8_t>(c.code); });
    ShowMultitasker(out, "ignored without a driver");
    const std::string text = c.text;
    EXPECT_EQ(RowPart(1, 1, 80), text + std::string(80 - text.size(), ' '));
    EXPECT_EQ(AttributeAt(1, 1), 0x02) << "green on black";
    EXPECT_EQ(RowPart(2, 1, 80), std::string(80, ' '));
    EXPECT_EQ(localConsole.cursorY, 2);
    // The caller receives only the colour changes.
    EXPECT_EQ(line.sent, "\x1b[32m\x1b[0m");
    EXPECT_EQ(out.textFore, 7);
    EXPECT_EQ(out.textBack, 0);
  }
}

TEST_F(MultitaskerTest, DriverIdentityFollowsInLightGreen) {
  ChangeSession([&](DoorSession& s) { s.configuration.remoteOnStdio = true; });
  ShowMultitasker(out, "Standard input and output");
  EXPECT_EQ(RowPart(2, 1, 25), "Standard input and output");
  EXPECT_EQ(AttributeAt(1, 2), 0x0A);
  EXPECT_EQ(localConsole.cursorY, 3);
  EXPECT_EQ(localConsole.attribute, 0x07);
  EXPECT_EQ(line.sent, "\x1b[32m\x1b[1;32m\x1b[0m");
}

TEST_F(MultitaskerTest, PausesAndWaitsUseTheClock) {
  DoorPause(2000);
  EXPECT_EQ(clock.Elapsed(), 2000);
  WaitForKeyOrTimeout(1000);
  EXPECT_EQ(clock.Elapsed(), 3000);
  clock.At(3300, [] { LocalKeyboardFeed("k"); });
  WaitForKeyOrTimeout(1000);
  EXPECT_EQ(clock.Elapsed(), 3300) << "a key ends the wait";
  // A time slice never blocks.
  GiveTimeSlice();
  EXPECT_EQ(clock.Elapsed(), 3300);
}

// The sysop's terminal hanging up during a pause of a local session (an
// error frame, the time's-up message) ends the session there as carrier
// loss, instead of going on to a wait that no key can end.
TEST_F(MultitaskerTest, AHangUpDuringAPauseEndsTheSession) {
  ChangeSession([&](DoorSession& s) { s.localMode = true; });
  clock.At(500, [] { NoteHangup(); });
  EXPECT_EQ(ExitCodeOf([] { DoorPause(2000); }), 0);
  EXPECT_NE(ConsoleRowText(localConsole.cursorY - 1).find("Carrier Dropped, returning to BBS."),
            std::string::npos);
}

}  // namespace
