#include "game/round/round_loop.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "door/record/door_log.h"
#include "door/terminal/output.h"
#include "game/round/round_test_fixture.h"
#include "platform/local_keyboard.h"

namespace {

class RoundLoop : public RoundFixture {
 protected:
  // The moment in the wait after frame n (counted from 1) when its work is
  // done and the next frame has not begun: frames start every 80 ms.
  static std::int64_t AfterFrame(int n) { return 80LL * (n - 1) + 40; }

  // ENTER for the time's-up message, after the last of 60 x 13 frames.
  void PressEnterAfterTheRound() {
    clock.At(AfterFrame(780) + 500, [this] { line.Feed("\r"); });
  }

  // A fresh round inside a table of cases: a new clock, line and session.
  void Restart() {
    TearDown();
    clock = FakeClock();
    line = LoopbackLine();
    SetUp();
  }

  static int Count(const std::string& text, const std::string& part) {
    int count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
  }
};

TEST_F(RoundLoop, FullRoundIsSixtyTimesThirteenFramesOfEightyMs) {
  struct Check {
    int frame;
    int frameCountSeen = -1;
    bool cursorHidden = false;
    ::testing::AssertionResult agree = ::testing::AssertionFailure();
  };
  // The first frame, the sky repaints at 40, 20 and 10 seconds left, the last
  // frame before time is up.
  std::vector<Check> checks{{1}, {2}, {260}, {520}, {650}, {779}};
  std::string all;
  for (Check& check : checks) {
    clock.At(AfterFrame(check.frame), [this, &check, &all] {
      check.frameCountSeen = round.frameCount;
      all += Sent();
      check.cursorHidden = !callerScreen.CursorVisible();
      check.agree = callerScreen.AgreesWithLocalConsole();
    });
  }
  PressEnterAfterTheRound();

  RunRound(out, keys, Session(), round, standing);

  for (const Check& check : checks) {
    SCOPED_TRACE(check.frame);
    EXPECT_EQ(check.frameCountSeen, check.frame);
    EXPECT_TRUE(check.cursorHidden);
    EXPECT_TRUE(check.agree);
  }
  EXPECT_EQ(round.frameCount, 780);
  EXPECT_TRUE(round.clock.timeUp);
  EXPECT_EQ(round.clock.secondsLeft, 0);
  EXPECT_EQ(round.clock.skyPhase, 3);
  EXPECT_GE(clock.Elapsed(), AfterFrame(780) + 500);
  EXPECT_LT(clock.Elapsed(), AfterFrame(780) + 580);

  all += Sent();
  EXPECT_EQ(Count(all, "Time's up!"), 1);
  // Centred on row 23, in yellow.
  const std::string row23 = ConsoleRowText(23);
  const auto start = row23.find("*** Time's up!  ");
  const auto end = row23.rfind("Press ENTER ***") + 15;
  ASSERT_NE(start, std::string::npos) << row23;
  EXPECT_EQ(static_cast<int>(start) + 1, (80 - static_cast<int>(end - start)) / 2) << row23;
  EXPECT_EQ(Fore(static_cast<int>(start) + 1, 23), 14);
  EXPECT_EQ(ConsoleRowText(1).substr(35, 9), "Time:   0");
  EXPECT_TRUE(callerScreen.CursorVisible());
  EXPECT_TRUE(callerScreen.AgreesWithLocalConsole());
  EXPECT_EQ(all.substr(all.size() - 6), "\x1b[?25h");
}

TEST_F(RoundLoop, KeysJumpAndSnapTheCallersFrog) {
  struct Seen {
    int pad = 0;
    FrogMotion state = FrogMotion::sitting;
    bool tongueOut = false;
  };
  Seen afterSnap, afterTongue, afterFirstJump, afterSecondJump;
  auto look = [this](Seen& seen) {
    return [this, &seen] {
      const FrogState& frog = round.frogs[callerFrog];
      seen = {frog.pad, frog.state, frog.tongueOut};
    };
  };
  // The right arrow is read in frame 15 and starts the jump; a second jump
  // key while in the air does nothing.
  clock.At(AfterFrame(14), [this] { line.Feed("\x1b[C"); });
  clock.At(AfterFrame(16), [this] { line.Feed(" "); });
  clock.At(AfterFrame(17), look(afterSnap));
  clock.At(AfterFrame(19), [this] { line.Feed("a"); });
  clock.At(AfterFrame(20), look(afterTongue));
  clock.At(AfterFrame(31), look(afterFirstJump));
  clock.At(AfterFrame(40), [this] { line.Feed("D"); });
  clock.At(AfterFrame(60), look(afterSecondJump));
  PressEnterAfterTheRound();

  RunRound(out, keys, Session(), round, standing);

  EXPECT_TRUE(afterSnap.tongueOut);
  EXPECT_EQ(afterSnap.state, FrogMotion::jumping);
  EXPECT_FALSE(afterTongue.tongueOut);
  EXPECT_EQ(afterTongue.state, FrogMotion::jumping);
  EXPECT_EQ(afterFirstJump.state, FrogMotion::sitting);
  EXPECT_EQ(afterFirstJump.pad, 2);
  EXPECT_EQ(afterSecondJump.state, FrogMotion::sitting);
  EXPECT_EQ(afterSecondJump.pad, 1);
}

// A flood of keys in one frame's wait: the frame reads a bounded part,
// acts on what it read, drops the rest and keeps its pace; a key the bound
// cuts is no key, and nothing waits for the rest of it.
TEST_F(RoundLoop, AFloodOfKeysIsReadInPartDroppedAndKeepsThePace) {
  const struct {
    std::string flood;
    FrogMotion stateAfter;  // the caller's frog
    const char* probe;
  } cases[] = {
      {std::string(5000, 'a'), FrogMotion::jumping, "jump keys: the first jumps"},
      {std::string(5000, '\0') + "a", FrogMotion::sitting,
       "NUL bytes, which the key read passes over"},
      {std::string(5000, '\x1b'), FrogMotion::sitting, "ESC bytes: a sequence never completed"},
      {std::string(63, '\0') + "\x1b[C", FrogMotion::sitting, "an arrow cut by the bound"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.probe);
    Restart();
    int framesAfter = -1;
    std::optional<FrogMotion> stateAfter;
    std::size_t leftUnread = 99;
    clock.At(AfterFrame(14), [this, &c] { line.Feed(c.flood); });
    clock.At(AfterFrame(16), [&] {
      framesAfter = round.frameCount;
      stateAfter = round.frogs[callerFrog].state;
      leftUnread = line.input.size();
      line.Feed("q");
    });
    RunRound(out, keys, Session(), round, standing);
    EXPECT_EQ(framesAfter, 16);  // frame 15 did not wait for more of a key
    EXPECT_EQ(stateAfter, c.stateAfter);
    EXPECT_EQ(leftUnread, 0u);
    EXPECT_EQ(line.inputDrops, 1);
  }
}

TEST_F(RoundLoop, QuitLeavesBeforeTheRulesRun) {
  RoundState stateAtQuit;
  int framesAtQuit = -1;
  clock.At(AfterFrame(41), [&] {
    Sent();
    stateAtQuit = round.clock;
    framesAtQuit = round.frameCount;
    // Keys after the Q in the same frame are still acted on.
    line.Feed("q\x1b[C");
  });

  RunRound(out, keys, Session(), round, standing);

  EXPECT_EQ(round.frameCount, framesAtQuit);
  EXPECT_EQ(round.clock.framesThisSecond, stateAtQuit.framesThisSecond);
  EXPECT_EQ(round.clock.spawnTimer, stateAtQuit.spawnTimer);
  EXPECT_EQ(round.clock.secondsLeft, stateAtQuit.secondsLeft);
  EXPECT_FALSE(round.clock.timeUp);
  EXPECT_EQ(round.frogs[1].state, FrogMotion::jumping);
  EXPECT_EQ(round.frogs[1].jumpTimer, 16);
  // Nothing but the cursor coming back: no score line, no time's-up message.
  EXPECT_EQ(Sent(), "\x1b[?25h");
  EXPECT_EQ(ConsoleRowText(23), std::string(80, ' '));
}

// The standing is what the menu saves when the door ends a round under way:
// the scores after every frame, a catch in the frame it is made, and the
// scores of the last frame when the carrier goes.
TEST_F(RoundLoop, TheStandingKeepsTheScoresOfEveryFrameWhenTheDoorEndsTheRound) {
  std::vector<std::string> differences;
  for (int frame = 1; frame <= 40; ++frame) {
    clock.At(AfterFrame(frame), [this, frame, &differences] {
      const RoundResult now = ResultOf(round);
      if (standing.callerScore != now.callerScore || standing.cpuScore != now.cpuScore) {
        differences.push_back("frame " + std::to_string(frame));
      }
    });
  }
  // A jump read in frame 15, a snap in frame 17, and a fly put where the
  // tongue reaches in that frame.
  clock.At(AfterFrame(14), [this] { line.Feed("\x1b[C"); });
  int scoreBeforeTheCatch = -1;
  int standingAfterTheCatch = -1;
  clock.At(AfterFrame(16) + 1, [&] {
    line.Feed(" ");
    Round next = round;
    TickFrog(next, callerFrog);
    const CellPosition at = FrogPosition(next, callerFrog);
    PlaceBug(round, 6, 1, at.x + 2, at.y);
    scoreBeforeTheCatch = round.frogs[callerFrog].score;
  });
  clock.At(AfterFrame(17) + 1, [&] { standingAfterTheCatch = standing.callerScore; });
  clock.At(AfterFrame(40) + 2, [this] { line.DropCarrier(); });

  EXPECT_EQ(EndLineOf([this] { RunRound(out, keys, Session(), round, standing); }),
            "session end: carrier lost (exit code 0)");

  EXPECT_EQ(differences, std::vector<std::string>{});
  EXPECT_EQ(standingAfterTheCatch, scoreBeforeTheCatch + 2);
  EXPECT_EQ(standing.callerScore, round.frogs[callerFrog].score);
  EXPECT_EQ(standing.cpuScore, round.frogs[cpuFrog].score);
}

// Every round starts on a fresh scene: the second round's first screen has
// the caller's frog and the whole score line again, although the round
// before drew them in the same places.
TEST_F(RoundLoop, ARoundAfterARoundDrawsItsFrogAndScoreLineAnew) {
  clock.At(AfterFrame(5), [this] { line.Feed("q"); });
  RunRound(out, keys, Session(), round, standing);
  bool looked = false;
  clock.At(clock.Elapsed() + 40, [&] {
    looked = true;
    EXPECT_EQ(ConsoleRowText(20).substr(16, 3), "o.o");
    EXPECT_EQ(ConsoleRowText(21).substr(16, 3), "<->");
    EXPECT_EQ(ConsoleRowText(1).substr(1, 6), "You: 0");
    EXPECT_EQ(ConsoleRowText(1).substr(35, 9), "Time:  60");
    EXPECT_EQ(ConsoleRowText(1).substr(72, 6), "CPU: 0");
    line.Feed("q");
  });
  RunRound(out, keys, Session(), round, standing);
  EXPECT_TRUE(looked);
  EXPECT_TRUE(ScreensAgree());
}

TEST_F(RoundLoop, IdleTimeOutEndsTheProgram) {
  // Three minutes pass without a key: the round stalls inside frame 14 (a
  // sysop key waiting for the next key) until three minutes after entry.
  clock.At(AfterFrame(14), [this] { clock.Advance(180'000 - clock.Elapsed()); });
  EXPECT_EQ(EndLineOf([this] { RunRound(out, keys, Session(), round, standing); }),
            "session end: idle time-out (exit code 0)");
  EXPECT_EQ(round.frameCount, 14);
  EXPECT_EQ(ConsoleRowText(1).substr(0, 21), "*** Idle timeout. ***");
  EXPECT_EQ(Fore(1, 1), 12);
  EXPECT_EQ(ConsoleRowText(20), std::string(80, ' '));
  // The 2-second farewell pause of a remote session.
  EXPECT_EQ(clock.Elapsed(), 180'000 + 2000);
  EXPECT_TRUE(ScreensAgree());
  EXPECT_TRUE(callerScreen.CursorVisible());
}

TEST_F(RoundLoop, EveryKeyRestartsTheIdleCountLocalSessionWithoutPause) {
  ChangeSession([&](DoorSession& s) { s.localMode = true; });
  // Each stall puts the clock at the time given; the frame after it starts
  // then, the ones after that 80 ms apart.
  const auto stallUntil = [this](std::int64_t ms) {
    return [this, ms] { clock.Advance(ms - clock.Elapsed()); };
  };
  // 2:30 after entry; a key in the next frame's wait.
  clock.At(AfterFrame(14), stallUntil(150'000));
  clock.At(150'040, [] { LocalKeyboardFeed("x"); });
  // 4:50: four minutes since the round began but two since the key: no
  // time-out. 5:10: three minutes since the key.
  clock.At(150'440, stallUntil(290'000));
  clock.At(290'040, stallUntil(310'000));
  EXPECT_EQ(ExitCodeOf([this] { RunRound(out, keys, Session(), round, standing); }), 0);
  EXPECT_EQ(round.frameCount, 21);
  EXPECT_EQ(clock.Elapsed(), 310'000);
  EXPECT_EQ(line.sent, "");
}

TEST_F(RoundLoop, LocalCursorHiddenAgainAfterAStatusRefresh) {
  ChangeSession([&](DoorSession& s) { s.localMode = true; });
  bool visibleAfterKey = true;
  clock.At(AfterFrame(14), [] { LocalKeyboardFeed("x"); });
  clock.At(AfterFrame(15), [&] { visibleAfterKey = localConsole.cursorVisible; });
  clock.At(AfterFrame(20), [] { LocalKeyboardFeed("Q"); });
  RunRound(out, keys, Session(), round, standing);
  EXPECT_FALSE(visibleAfterKey);
  EXPECT_TRUE(localConsole.cursorVisible);
  EXPECT_EQ(round.frameCount, 20);
  EXPECT_EQ(line.sent, "");
}

// The wall clock stepped mid-round (NTP, daylight saving, the sysop setting
// it; midnight passing): the round plays to its end at its pace, and no step
// reads as three idle minutes.
TEST_F(RoundLoop, WallClockStepsNeitherEndNorStretchTheRound) {
  struct Step {
    int frame;
    TimeOfDay to;
  } steps[] = {
      {50, {12, 4, 4, 0}},     // forward four minutes
      {150, {12, 0, 12, 0}},   // back four minutes
      {250, {13, 0, 20, 0}},   // forward an hour
      {350, {12, 0, 28, 0}},   // back an hour
      {450, {23, 59, 59, 0}},  // to just before midnight, which then passes
      {550, {11, 0, 44, 0}},   // back a day and more than the entry hour
  };
  for (const Step& step : steps) {
    clock.At(AfterFrame(step.frame), [this, &step] { clock.SetTimeOfDay(step.to); });
  }
  std::vector<int> seen;
  const std::vector<int> frames{49, 51, 451, 500, 779};
  for (int frame : frames) clock.At(AfterFrame(frame), [&] { seen.push_back(round.frameCount); });
  PressEnterAfterTheRound();
  RunRound(out, keys, Session(), round, standing);
  EXPECT_EQ(seen, frames);
  EXPECT_EQ(round.frameCount, 780);
  EXPECT_TRUE(round.clock.timeUp);
  EXPECT_GE(clock.Elapsed(), AfterFrame(780) + 500);
  EXPECT_LT(clock.Elapsed(), AfterFrame(780) + 580);
}

// A frame that starts late (a slow wake-up, a long draw) is made up by the
// frames after it: lateness does not add up over the round.
TEST_F(RoundLoop, LateFramesAreMadeUpNotAddedUp) {
  // Every tenth frame from 100 to 590 wakes up 50 ms late.
  for (int frame = 100; frame < 600; frame += 10) {
    clock.At(AfterFrame(frame) + 39, [this] { clock.Advance(51); });
  }
  std::vector<int> seen;
  const std::vector<int> frames{200, 400, 650, 779};
  for (int frame : frames) clock.At(AfterFrame(frame), [&] { seen.push_back(round.frameCount); });
  PressEnterAfterTheRound();
  RunRound(out, keys, Session(), round, standing);
  EXPECT_EQ(seen, frames) << "50 late wake-ups of 50 ms would be 31 frames behind";
  EXPECT_EQ(round.frameCount, 780);
}

// After a stall of more than a second the schedule starts again from its
// end: the frames after it keep their 80 ms, none run in a burst to catch up.
TEST_F(RoundLoop, AStallRestartsTheScheduleFromItsEnd) {
  const std::int64_t stallEnd = AfterFrame(100) + 5000;
  clock.At(AfterFrame(100), [this, stallEnd] { clock.Advance(stallEnd - clock.Elapsed()); });
  // Frame 101 runs when the stall ends, the next ones 80 ms apart.
  std::vector<int> seen;
  for (int k = 0; k < 5; ++k) {
    clock.At(stallEnd + 40 + 80 * k, [&] { seen.push_back(round.frameCount); });
  }
  // ENTER once the round, five seconds behind, has shown its end.
  clock.At(AfterFrame(780) + 5500, [this] { line.Feed("\r"); });
  RunRound(out, keys, Session(), round, standing);
  EXPECT_EQ(seen, (std::vector<int>{101, 102, 103, 104, 105}));
  EXPECT_EQ(round.frameCount, 780);
}

TEST_F(RoundLoop, PaceHoldsAcrossMidnight) {
  clock.SetTimeOfDay({23, 59, 59, 0});
  std::vector<int> seen;
  const std::vector<int> frames{11, 12, 13, 14, 100, 779};
  for (int frame : frames) clock.At(AfterFrame(frame), [&] { seen.push_back(round.frameCount); });
  PressEnterAfterTheRound();
  // A frame wait that took midnight for a day still to come would sleep on.
  clock.At(10 * 60 * 1000, [] { throw std::runtime_error("the frame wait overslept midnight"); });
  EXPECT_NO_THROW(RunRound(out, keys, Session(), round, standing));
  EXPECT_EQ(seen, frames);
  EXPECT_EQ(round.frameCount, 780);
  EXPECT_LT(clock.Elapsed(), AfterFrame(780) + 580);
}

TEST_F(RoundLoop, TimeUpMessageNamesTheWinnerFirst) {
  struct {
    std::int32_t you, cpu;
    const char* message;
  } cases[] = {
      {12, 8, "*** Time's up!  YOU WIN  12 to 8  -  Press ENTER ***"},
      {4, 9, "*** Time's up!  CPU WINS  9 to 4  -  Press ENTER ***"},
      {0, 0, "*** Time's up!  TIE GAME  0 to 0  -  Press ENTER ***"},
      {1000000, 999, "*** Time's up!  YOU WIN  1000000 to 999  -  Press ENTER ***"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    ClearScreen(out);

    // Other keys are read and ignored until ENTER.
    line.Feed("q \x1b[D");
    const std::int64_t start = clock.Elapsed();
    clock.At(start + 300, [this] { line.Feed("\r"); });
    ShowTimeUp(out, keys, Session(), RoundResult{c.you, c.cpu});
    EXPECT_GE(clock.Elapsed(), start + 300);
    EXPECT_TRUE(line.input.empty());
    const std::string message = c.message;
    const int column = (80 - static_cast<int>(message.size())) / 2;
    EXPECT_EQ(ConsoleRowText(23).substr(column - 1, message.size()), message);
    EXPECT_EQ(ConsoleRowText(23).substr(0, column - 1), std::string(column - 1, ' '));
    EXPECT_EQ(Fore(column, 23), 14);
    EXPECT_EQ(Back(column, 23), 0);
  }
  EXPECT_TRUE(ScreensAgree());
}

TEST_F(RoundLoop, CursorHiddenOnTheCallersTerminalOrTheLocalConsole) {
  HideCursor(out);
  EXPECT_EQ(Sent(), "\x1b[?25l");
  EXPECT_TRUE(localConsole.cursorVisible);
  ShowCursor(out);
  EXPECT_EQ(Sent(), "\x1b[?25h");

  ChangeSession([&](DoorSession& s) { s.localMode = true; });
  HideCursor(out);
  EXPECT_FALSE(localConsole.cursorVisible);
  ShowCursor(out);
  EXPECT_TRUE(localConsole.cursorVisible);
  EXPECT_EQ(Sent(), "");
}

TEST_F(RoundLoop, ClockMsCountsFromMidnight) {
  clock.SetTimeOfDay({13, 45, 7, 58});
  EXPECT_EQ(ClockMs(), 13 * 3600000 + 45 * 60000 + 7 * 1000 + 580);
  clock.SetTimeOfDay({0, 0, 0, 0});
  EXPECT_EQ(ClockMs(), 0);
}

}  // namespace
