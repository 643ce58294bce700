#include "door/terminal/guards.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "door/record/door_log.h"
#include "door/record/door_session.h"
#include "door/terminal/key_input.h"
#include "door/terminal/output.h"
#include "door/terminal/terminal_fixture.h"
#include "platform/local_console.h"
#include "platform/local_keyboard.h"
#include "platform/program_end.h"

namespace {

using GuardsTest = TerminalFixture;

TEST_F(GuardsTest, ElapsedTimeSinceEntry) {
  struct Case {
    std::int64_t sinceEntryMs;
    int hours, minutes, seconds;
    const char* probe;
  } cases[] = {
      {0, 0, 0, 0, "at entry"},
      {999, 0, 0, 0, "a second not yet full"},
      {160'000, 0, 2, 40, "minutes and seconds"},
      {3'723'000, 1, 2, 3, "hours, minutes and seconds"},
      {10'800'000, 3, 0, 0, "three hours"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.probe);
    ChangeSession([&](DoorSession& s) { s.entryMs = clock.MonotonicMs() - c.sinceEntryMs; });
    const ElapsedParts e = ElapsedTime();
    EXPECT_EQ(e.hours, c.hours);
    EXPECT_EQ(e.minutes, c.minutes);
    EXPECT_EQ(e.seconds, c.seconds);
  }
}

TEST_F(GuardsTest, MinutesRemainingAndUsed) {
  ChangeSession([&](DoorSession& s) { s.timeAdjust = 5; });
  EXPECT_EQ(MinutesRemaining(), 35);
  clock.Advance(61'000);
  EXPECT_EQ(MinutesRemaining(), 34);
  EXPECT_EQ(MinutesUsed(), 1);
  // The most minutes a session keeps, plus the sysop's five, stay the most:
  // clamped, not wrapped into a negative count that ends the session.
  ChangeSession([&](DoorSession& s) { s.minutesLeft = INT16_MAX; });
  EXPECT_EQ(MinutesRemaining(), INT16_MAX);
  ChangeSession([&](DoorSession& s) {
    s.minutesLeft = INT16_MIN;
    s.timeAdjust = -5;
  });
  EXPECT_EQ(MinutesRemaining(), INT16_MIN);
}

TEST_F(GuardsTest, StatusLineTextColumnsAndColours) {
  SetColours(out, 14, 2);
  MoveCursor(out, 33, 7);
  line.TakeSent();
  localConsole.cursorVisible = false;

  RefreshStatusLine(out, Session());

  EXPECT_EQ(RowPart(25, 1, 8), "JOHN DOE");
  EXPECT_EQ(RowPart(25, 30, 21), "The Fen v1.0 - Node 1");
  EXPECT_EQ(RowPart(25, 29, 1), " ");
  EXPECT_EQ(RowPart(25, 74, 7), "30:00  ");
  for (int x = 1; x <= 80; ++x) EXPECT_EQ(AttributeAt(x, 25), 0x17) << x;
  // Nothing reaches the caller; the game's state is put back.
  EXPECT_EQ(line.sent, "");
  EXPECT_EQ(localConsole.attribute, 0x2E);
  EXPECT_EQ(Session().currentFore, 14);
  EXPECT_EQ(Session().currentBack, 2);
  EXPECT_EQ(out.textFore, 14);
  EXPECT_EQ(localConsole.cursorX, 33);
  EXPECT_EQ(localConsole.cursorY, 7);
  EXPECT_EQ(localConsole.windowBottom, 24);
  EXPECT_TRUE(localConsole.cursorVisible) << "the refresh puts the cursor back";
  EXPECT_FALSE(Session().statusRedraw);
  EXPECT_EQ(Session().statusSecondsShown, 0);
}

TEST_F(GuardsTest, StatusClockCountsDownAndTheSessionEndsBeforeZero) {
  struct Shown {
    int second;
    const char* clock;
  } expected[] = {{0, "30:00"},   {1, "29:59"},   {60, "29:00"}, {1741, "0:59"},
                  {1790, "0:10"}, {1791, "0:09"}, {1799, "0:01"}};
  std::size_t next = 0;
  for (int second = 0; second < 1800; ++second) {
    if (second > 0) clock.Advance(1000);
    RefreshStatusLine(out, Session());
    if (next < std::size(expected) && expected[next].second == second) {
      const std::string text = expected[next].clock;
      EXPECT_EQ(RowPart(25, 74, 7), text + std::string(7 - text.size(), ' ')) << second;
      ++next;
    }
  }
  EXPECT_EQ(next, std::size(expected));
  line.TakeSent();
  clock.Advance(1000);
  EXPECT_EQ(EndLineOf([this] { RefreshStatusLine(out, Session()); }),
            "session end: time used up (exit code 0)");
  EXPECT_EQ(line.sent, "\r\n");
  EXPECT_EQ(RowPart(25, 74, 4), "0:01") << "0:00 is never shown";
  EXPECT_TRUE(localConsole.cursorVisible);
}

TEST_F(GuardsTest, LongClockNeverScrollsTheLocalScreen) {
  ChangeSession([&](DoorSession& s) {
    s.minutesLeft = 999;
    s.timeAdjust = 5;
  });
  MoveCursor(out, 1, 24);
  WriteText(out, "bottom row of the game");
  RefreshStatusLine(out, Session());
  EXPECT_EQ(RowPart(24, 1, 22), "bottom row of the game");
  EXPECT_EQ(RowPart(25, 1, 8), "JOHN DOE");
  EXPECT_EQ(RowPart(25, 74, 6), "1004:0");
}

TEST_F(GuardsTest, LocalScreenOffKeepsTheCursorHidden) {
  ChangeSession([&](DoorSession& s) { s.configuration.localScreenOff = true; });
  RefreshStatusLine(out, Session());
  EXPECT_FALSE(localConsole.cursorVisible);
  EXPECT_EQ(RowPart(25, 1, 8), "JOHN DOE") << "the status line is drawn all the same";
  clock.Advance(1000);
  RefreshStatusLine(out, Session());
  EXPECT_FALSE(localConsole.cursorVisible);
}

TEST_F(GuardsTest, SixTimesFiveMinutesLessEndsAtTheNextRefresh) {
  std::string minusFive;
  for (int i = 0; i < 6; ++i) minusFive += FunctionKey(8);
  LocalKeyboardFeed(minusFive);
  EXPECT_EQ(EndLineOf([this] { ReadKey(out, keys, Session()); }),
            "session end: time used up (exit code 0)");
  EXPECT_EQ(Session().timeAdjust, -30);
  EXPECT_EQ(line.sent, "\r\n");
  EXPECT_LE(clock.Elapsed(), 1000);
}

TEST_F(GuardsTest, ThreeTimesMoreAndOnceLessShowsTenMoreMinutes) {
  LocalKeyboardFeed(FunctionKey(7) + FunctionKey(7) + FunctionKey(7) + FunctionKey(8) + "x");
  EXPECT_EQ(ReadKey(out, keys, Session()), 'x');
  EXPECT_EQ(Session().timeAdjust, 10);
  clock.Advance(1000);
  RefreshStatusLine(out, Session());
  EXPECT_EQ(RowPart(25, 74, 5), "39:59");
}

TEST_F(GuardsTest, StatusClockRunsWhileTheGameWaits) {
  clock.At(5500, [] { LocalKeyboardFeed("x"); });
  EXPECT_EQ(ReadKey(out, keys, Session()), 'x');
  EXPECT_EQ(RowPart(25, 74, 5), "29:55");
}

TEST_F(GuardsTest, IdleCallerIsCutOffAfterTwoToThreeMinutes) {
  struct Case {
    int startMs;
    int waitMs;
    bool local;
    const char* probe;
  } cases[] = {
      {0, 180'000, false, "wait begins on a minute boundary"},
      {59'000, 121'000, false, "wait begins just before a minute boundary"},
      {0, 180'000, true, "local session: no pause"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.probe);
    Restart();
    ChangeSession([&](DoorSession& s) { s.localMode = c.local; });
    clock.Advance(c.startMs);
    const auto start = clock.Elapsed();
    EXPECT_EQ(EndLineOf([this] { ReadKey(out, keys, Session()); }),
              "session end: idle time-out (exit code 0)");
    EXPECT_EQ(clock.Elapsed() - start, c.waitMs + (c.local ? 0 : 2000));
    EXPECT_EQ(RowPart(1, 1, 43), "*** Idle key input time limit exceeded! ***");
    EXPECT_EQ(RowPart(2, 1, 43), "***         Terminating Session         ***");
    EXPECT_EQ(AttributeAt(1, 1), 0x0C);
    if (!c.local) {
      EXPECT_EQ(line.TakeSent(),
                "\x1b[2J\x1b[H\x1b[1;31m*** Idle key input time limit exceeded! ***\r\n"
                "***         Terminating Session         ***\r\n");
    }
  }
}

TEST_F(GuardsTest, KeyBeforeTheIdleLimitKeepsTheSession) {
  clock.At(170'000, [] { LocalKeyboardFeed("x"); });
  EXPECT_EQ(ReadKey(out, keys, Session()), 'x');
  clock.At(295'000, [] { LocalKeyboardFeed("y"); });
  EXPECT_EQ(ReadKey(out, keys, Session()), 'y') << "each key wait has its own idle limit";
}

// The wall clock set forward or back (NTP, daylight saving, the sysop)
// during a key wait: the idle limit, the time limit and the status clock go
// on as if nothing happened, since they count from the monotonic count.
TEST_F(GuardsTest, WallClockStepsNeitherEndNorStretchAWait) {
  struct Case {
    TimeOfDay steppedTo;
    const char* probe;
  } cases[] = {
      {{11, 58, 5, 0}, "set back two minutes"},
      {{12, 4, 5, 0}, "set forward four minutes"},
      {{13, 0, 5, 0}, "set forward an hour"},
      {{11, 0, 5, 0}, "set back an hour, before the entry hour"},
      {{0, 0, 5, 0}, "set to just after midnight"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.probe);
    // Idle: the wait still ends 180 s after it began, not at the step.
    Restart();
    clock.At(5000, [this, &c] { clock.SetTimeOfDay(c.steppedTo); });
    std::string clockAfterStep;
    clock.At(10'500, [&] { clockAfterStep = RowPart(25, 74, 5); });
    EXPECT_EQ(EndLineOf([this] { ReadKey(out, keys, Session()); }),
              "session end: idle time-out (exit code 0)");
    EXPECT_EQ(clock.Elapsed(), 180'000 + 2000);
    EXPECT_EQ(clockAfterStep, "29:50");

    // Time limit: one minute still lasts a minute.
    Restart();
    ChangeSession([&](DoorSession& s) { s.minutesLeft = 1; });
    clock.At(5000, [this, &c] { clock.SetTimeOfDay(c.steppedTo); });
    EXPECT_EQ(EndLineOf([this] { ReadKey(out, keys, Session()); }),
              "session end: time used up (exit code 0)");
    EXPECT_EQ(clock.Elapsed(), 60'000);
  }
}

TEST_F(GuardsTest, CarrierLostAtASend) {
  WriteText(out, "first");
  line.DropCarrierAfterSending(3);
  WriteText(out, "second");
  EXPECT_EQ(EndLineOf([this] { WriteLine(out, "third"); }),
            "session end: carrier lost (exit code 0)");
  EXPECT_EQ(line.sent, "firstsec");
  EXPECT_EQ(RowPart(2, 1, 34), "Carrier Dropped, returning to BBS.");
  EXPECT_EQ(localConsole.cursorY, 3);
}

TEST_F(GuardsTest, CarrierLostWhileWaitingForAKey) {
  struct Case {
    std::string keys;
    const char* probe;
  } cases[] = {
      {"", "waiting phase"},
      {FunctionKey(7), "poll phase after a sysop key"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.probe);
    Restart();
    LocalKeyboardFeed(c.keys);
    clock.At(3000, [this] { line.DropCarrier(); });
    EXPECT_EQ(EndLineOf([this] { ReadKey(out, keys, Session()); }),
              "session end: carrier lost (exit code 0)");
    EXPECT_EQ(clock.Elapsed(), 3000);
    EXPECT_EQ(RowPart(2, 1, 34), "Carrier Dropped, returning to BBS.");
    EXPECT_EQ(line.sent, "");
  }
}

TEST_F(GuardsTest, LocalTerminalHangUpCountsAsCarrierLoss) {
  ChangeSession([&](DoorSession& s) { s.localMode = true; });
  InstallSignalHandlers();
  std::signal(SIGINT, SIG_DFL);
  std::signal(SIGTERM, SIG_DFL);
  clock.At(2000, [] { std::raise(SIGHUP); });
  EXPECT_EQ(ExitCodeOf([this] { ReadKey(out, keys, Session()); }), 0);
  std::signal(SIGHUP, SIG_DFL);
  EXPECT_EQ(RowPart(2, 1, 34), "Carrier Dropped, returning to BBS.");
  EXPECT_EQ(clock.Elapsed(), 2000);
}

// The round never waits for a key, it only polls: a local session whose
// terminal went away ends at the poll.
TEST_F(GuardsTest, LocalTerminalHangUpEndsAKeyPoll) {
  ChangeSession([&](DoorSession& s) { s.localMode = true; });
  EXPECT_FALSE(KeyWaiting(keys, Session()));
  NoteHangup();
  EXPECT_EQ(EndLineOf([this] { KeyWaiting(keys, Session()); }),
            "session end: carrier lost (exit code 0)");
  EXPECT_EQ(RowPart(2, 1, 34), "Carrier Dropped, returning to BBS.");
}

// A line that does not drain: each pass of its wait runs the guards. The
// idle reckoning starts when the line last took output, in whole minutes of
// the session's clock as a key wait's does.
TEST_F(GuardsTest, ALineThatTakesNothingForTheIdleLimitEndsTheSession) {
  clock.Advance(30'000);
  EXPECT_TRUE(GuardLineWait(out, true));  // the wait's first pass, at 0:30
  clock.Advance(149'000);
  EXPECT_TRUE(GuardLineWait(out, false));  // 2:59: nothing taken, within the limit
  clock.Advance(1'000);
  EXPECT_EQ(EndLineOf([this] { GuardLineWait(out, false); }),
            "session end: idle time-out (exit code 0)");  // 3:00
  EXPECT_NE(line.sent.find("*** Idle key input time limit exceeded! ***"), std::string::npos);

  // A caller who takes output now and then is there.
  Restart();
  clock.Advance(30'000);
  EXPECT_TRUE(GuardLineWait(out, true));
  clock.Advance(90'000);
  EXPECT_TRUE(GuardLineWait(out, true));  // 2:00
  clock.Advance(60'000);
  EXPECT_TRUE(GuardLineWait(out, false));  // 3:00
  EXPECT_FALSE(EndDecided());
}

// The time limit and a termination hold while output waits.
TEST_F(GuardsTest, ALineWaitKeepsTheTimeLimitAndObeysATermination) {
  ChangeSession([&](DoorSession& s) { s.minutesLeft = 1; });
  EXPECT_TRUE(GuardLineWait(out, true));
  clock.Advance(59'000);
  EXPECT_TRUE(GuardLineWait(out, false));
  EXPECT_EQ(RowPart(25, 74, 4), "0:01");  // the status clock runs meanwhile
  clock.Advance(1'000);
  EXPECT_EQ(EndLineOf([this] { GuardLineWait(out, false); }),
            "session end: time used up (exit code 0)");

  Restart();
  InstallSignalHandlers();
  EXPECT_TRUE(GuardLineWait(out, true));
  std::raise(SIGTERM);
  EXPECT_EQ(EndLineOf([this] { GuardLineWait(out, false); }),
            "session end: terminated by signal 15 (exit code 0)");
  EXPECT_EQ(TerminationSignal(), SIGTERM);
  for (const int signalNumber : EndingSignals()) std::signal(signalNumber, SIG_DFL);
}

// Once an ending is decided, its own text (a farewell, the time's-up line
// break) goes out while the line takes it and is given up on a pass in
// which the line takes nothing; no guard runs again.
TEST_F(GuardsTest, AnEndingsOwnTextToALineThatTakesNothingIsGivenUp) {
  DecideEnd(EndReason::sysopEject);
  ChangeSession([&](DoorSession& s) {
    s.minutesLeft = 0;  // any refresh would end the session
  });
  EXPECT_TRUE(GuardLineWait(out, true));
  EXPECT_FALSE(GuardLineWait(out, false));
  EXPECT_FALSE(ProgramEnding()) << "the session was ended";
}

}  // namespace
