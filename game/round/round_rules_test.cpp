#include "game/round/round_rules.h"

#include <gtest/gtest.h>

#include <set>

#include "game/round/random.h"
#include "game/round/round_state.h"
#include "game/round/round_test_fixture.h"

namespace {

class RoundRules : public ::testing::Test {
 protected:
  void SetUp() override {
    round.clock.frameDelayMs = 80;
    SeedRandom(round.random, 7);
    InitRoundState(round);
  }

  // Frog mid-jump with t frames of its jump behind it.
  void MidJump(int frog, int t) {
    StartJump(round, frog);
    round.frogs[frog].jumpTimer = static_cast<std::int16_t>(jumpFrames - t);
  }

  Round round;
};

TEST_F(RoundRules, RequestsThatMustBeIgnored) {
  // A tongue while sitting does nothing.
  SnapTongue(round, 1);
  EXPECT_FALSE(round.frogs[1].tongueOut);
  EXPECT_EQ(round.frogs[1].state, FrogMotion::sitting);

  // Two jump requests in one frame: the second finds the frog in the air.
  StartJump(round, 1);
  StartJump(round, 1);
  EXPECT_EQ(round.frogs[1].state, FrogMotion::jumping);
  EXPECT_EQ(round.frogs[1].pad, 2);
  EXPECT_EQ(round.frogs[1].fromPad, 1);
  EXPECT_EQ(round.frogs[1].jumpTimer, 16);

  TickFrog(round, 1);
  StartJump(round, 1);
  EXPECT_EQ(round.frogs[1].pad, 2);
  EXPECT_EQ(round.frogs[1].jumpTimer, 15);

  // A second snap while the tongue is out does not restart it.
  SnapTongue(round, 1);
  TickFrog(round, 1);
  SnapTongue(round, 1);
  EXPECT_TRUE(round.frogs[1].tongueOut);
  EXPECT_EQ(round.frogs[1].tongueTimer, 3);
}

TEST_F(RoundRules, JumpLastsSixteenTicksAndTongueThree) {
  StartJump(round, 1);
  SnapTongue(round, 1);
  int tongueFramesSeen = 0;
  for (int tick = 1; tick <= 15; ++tick) {
    TickFrog(round, 1);
    if (round.frogs[1].tongueOut) ++tongueFramesSeen;
    EXPECT_EQ(round.frogs[1].state, FrogMotion::jumping) << "tick " << tick;
  }
  EXPECT_EQ(tongueFramesSeen, 3);
  // Once the tongue is back in, the frog may snap again in the same jump.
  SnapTongue(round, 1);
  EXPECT_TRUE(round.frogs[1].tongueOut);
  TickFrog(round, 1);
  EXPECT_EQ(round.frogs[1].state, FrogMotion::sitting);
  EXPECT_FALSE(round.frogs[1].tongueOut);
  EXPECT_EQ(round.frogs[1].pad, 2);
  EXPECT_EQ(FrogPosition(round, 1).x, 58);
  EXPECT_EQ(FrogPosition(round, 1).y, 20);
}

TEST_F(RoundRules, SittingPlaces) {
  EXPECT_EQ(FrogPosition(round, 1).x, 18);
  EXPECT_EQ(FrogPosition(round, 2).x, 62);
  round.frogs[1].pad = 2;
  round.frogs[2].pad = 1;
  EXPECT_EQ(FrogPosition(round, 1).x, 58);
  EXPECT_EQ(FrogPosition(round, 2).x, 22);
  EXPECT_EQ(FrogPosition(round, 1).y, 20);
  EXPECT_EQ(PadColumn(7), 60);
  EXPECT_EQ(OtherPad(2), 1);
  EXPECT_EQ(OtherPad(0), 1);
  EXPECT_EQ(FrogSideOffset(2), 2);
}

TEST_F(RoundRules, ArcTableBothWays) {
  constexpr int offsets[] = {2, 5, 7, 10, 12, 15, 17, 20, 22, 25, 27, 30, 32, 35, 37};
  constexpr int rows[] = {18, 16, 14, 12, 10, 8, 6, 4, 6, 8, 10, 12, 14, 16, 18};
  for (int t = 1; t <= 15; ++t) {
    InitRoundState(round);
    MidJump(1, t);  // rightward from pad 1, starting at column 18
    MidJump(2, t);  // leftward from pad 2, starting at column 62
    EXPECT_EQ(FrogPosition(round, 1).x, 18 + offsets[t - 1]) << "t " << t;
    EXPECT_EQ(FrogPosition(round, 1).y, rows[t - 1]) << "t " << t;
    EXPECT_EQ(FrogPosition(round, 2).x, 62 - offsets[t - 1]) << "t " << t;
    EXPECT_EQ(FrogPosition(round, 2).y, rows[t - 1]) << "t " << t;
  }
}

TEST_F(RoundRules, CpuFrogFirstFacesRightThenTurnsLeft) {
  EXPECT_EQ(FrogFacing(round, 1), 1);
  EXPECT_EQ(FrogFacing(round, 2), 1);
  StartJump(round, 2);
  EXPECT_EQ(FrogFacing(round, 2), -1);
  round.frogs[2].jumpTimer = 1;
  TickFrog(round, 2);
  EXPECT_EQ(round.frogs[2].pad, 1);
  EXPECT_EQ(FrogFacing(round, 2), -1);  // still the way of its last jump
}

struct WindowCase {
  const char* what;
  int ahead;  // columns in the facing direction from the frog's middle
  int rowOffset;
  bool caught;
  bool cpuSnaps;
};

class CatchWindow : public RoundRules, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(CatchWindow, CallerTongueAndCpuLook) {
  const WindowCase& c = GetParam();
  SCOPED_TRACE(c.what);

  // The caller's frog, facing right, tongue out at the top of its arc.
  MidJump(1, 8);
  SnapTongue(round, 1);
  CellPosition at = FrogPosition(round, 1);
  PlaceBug(round, 1, 1, at.x + c.ahead, at.y + c.rowOffset);
  CheckCatches(round, 1);
  EXPECT_EQ(round.bugs[1].caught, c.caught);
  EXPECT_EQ(round.frogs[1].score, c.caught ? 2 : 0);

  // The CPU frog, facing left, tongue in: does it snap?
  InitRoundState(round);
  MidJump(2, 5);
  at = FrogPosition(round, 2);
  PlaceBug(round, 1, 1, at.x - c.ahead, at.y + c.rowOffset);
  CpuThink(round);
  EXPECT_EQ(round.frogs[2].tongueOut, c.cpuSnaps);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CatchWindow,
    ::testing::Values(WindowCase{"one ahead, level", 1, 0, true, true},
                      WindowCase{"three ahead, a row above", 3, -1, true, true},
                      WindowCase{"three ahead, a row below", 3, 1, true, true},
                      WindowCase{"four ahead: out of reach, but the CPU snaps", 4, 0, false, true},
                      WindowCase{"five ahead", 5, 0, false, false},
                      WindowCase{"two rows below", 2, 2, false, false},
                      WindowCase{"directly above the middle", 0, -1, false, false},
                      WindowCase{"level with the middle", 0, 0, false, false},
                      WindowCase{"one behind", -1, 0, false, false},
                      WindowCase{"three behind", -3, 1, false, false}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(RoundRules, CpuIgnoresCaughtBugsAndSitsIdleWithTongueOut) {
  MidJump(2, 5);
  const CellPosition at = FrogPosition(round, 2);
  PlaceBug(round, 1, 1, at.x - 2, at.y);
  round.bugs[1].caught = true;
  PlaceBug(round, 2, 1, at.x - 2, at.y);
  round.bugs[2].active = false;
  CpuThink(round);
  EXPECT_FALSE(round.frogs[2].tongueOut);
}

TEST_F(RoundRules, BothTonguesOnOneBugGoToTheCaller) {
  // Frog 1 jumps right, frog 2 left; one frame later both are at the top of
  // their arcs (columns 38 and 42, row 4) with the bug between them.
  MidJump(1, 7);
  MidJump(2, 7);
  SnapTongue(round, 1);
  SnapTongue(round, 2);
  PlaceBug(round, 1, 1, 40, 4);
  round.clock.spawnTimer = 100;
  UpdateWorld(round);
  ASSERT_EQ(FrogPosition(round, 1).x, 38);
  ASSERT_EQ(FrogPosition(round, 2).x, 42);
  EXPECT_TRUE(round.bugs[1].caught);
  EXPECT_EQ(round.frogs[1].score, 2);
  EXPECT_EQ(round.frogs[2].score, 0);
}

TEST_F(RoundRules, SnapOnTheLastJumpFrameCatchesNothing) {
  struct {
    int jumpTimer;
    bool caught;
  } cases[] = {{2, true}, {1, false}};
  for (const auto& c : cases) {
    InitRoundState(round);
    StartJump(round, 1);
    round.frogs[1].jumpTimer = static_cast<std::int16_t>(c.jumpTimer);
    SnapTongue(round, 1);
    round.clock.spawnTimer = 100;
    // Two columns ahead of where the frog is after this frame's tick: in the
    // air at t = 15 (55, 18), or landed on pad 2 (58, 20).
    const int x = c.jumpTimer == 2 ? 57 : 60;
    const int y = c.jumpTimer == 2 ? 18 : 20;
    PlaceBug(round, 1, 1, x, y);
    UpdateWorld(round);
    EXPECT_EQ(round.bugs[1].caught, c.caught) << "jumpTimer " << c.jumpTimer;
  }
}

TEST_F(RoundRules, PointsPerKind) {
  struct {
    int firstKind;
    int secondKind;  // 0: no second bug
    int score;
  } cases[] = {{1, 0, 2}, {2, 0, 10}, {1, 2, 12}, {2, 2, 20}};
  for (const auto& c : cases) {
    InitRoundState(round);
    MidJump(1, 4);
    SnapTongue(round, 1);
    const CellPosition at = FrogPosition(round, 1);
    PlaceBug(round, 1, c.firstKind, at.x + 1, at.y);
    if (c.secondKind != 0) PlaceBug(round, 2, c.secondKind, at.x + 3, at.y - 1);
    CheckCatches(round, 1);
    EXPECT_EQ(round.frogs[1].score, c.score) << c.firstKind << "," << c.secondKind;
  }
}

TEST_F(RoundRules, CaughtBugShowsTwoFramesThenFreesItsSlot) {
  PlaceBug(round, 3, 2, 40, 10);
  round.bugs[3].caught = true;
  round.bugs[3].caughtTimer = 3;
  MoveBugs(round);  // the frame of the catch
  EXPECT_TRUE(round.bugs[3].active);
  EXPECT_EQ(round.bugs[3].x, 40);
  MoveBugs(round);
  EXPECT_TRUE(round.bugs[3].active);
  MoveBugs(round);
  EXPECT_FALSE(round.bugs[3].active);
}

TEST_F(RoundRules, BugsCrossAtTheirOwnPaceAndBobWithinFourRows) {
  struct {
    int kind;
    int startX;
    int dx;
    int framesToLeave;
  } cases[] = {{1, 3, 1, 152}, {1, 78, -1, 152}, {2, 3, 1, 228}, {2, 78, -1, 228}};
  for (const auto& c : cases) {
    for (int phase = 0; phase < 360; phase += 20) {
      ClearBugs(round);
      BugState& bug = round.bugs[1];
      bug.active = true;
      bug.caught = false;
      bug.kind = static_cast<std::int16_t>(c.kind);
      bug.x = static_cast<std::int16_t>(c.startX);
      bug.dx = static_cast<std::int16_t>(c.dx);
      bug.baseRow = 10;
      bug.y = 10;
      bug.phase = static_cast<std::int16_t>(phase);
      bug.stepTimer = bugStepFrames[c.kind];
      std::set<int> rowsSeen;
      for (int frame = 1; frame < c.framesToLeave; ++frame) {
        MoveBugs(round);
        ASSERT_TRUE(bug.active) << "kind " << c.kind << " frame " << frame;
        rowsSeen.insert(bug.y);
      }
      EXPECT_EQ(bug.x, c.dx > 0 ? 78 : 3);
      EXPECT_EQ(*rowsSeen.begin(), 8);
      EXPECT_EQ(*rowsSeen.rbegin(), 11);
      MoveBugs(round);
      EXPECT_FALSE(bug.active) << "kind " << c.kind;
    }
  }
}

TEST_F(RoundRules, SpawnFillsTheLowestFreeSlotWithinItsRanges) {
  bool sawFly = false, sawDragonfly = false, sawLeft = false, sawRight = false;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    SeedRandom(round.random, seed);
    ClearBugs(round);
    round.bugs[1].active = true;
    round.bugs[3].active = true;
    SpawnBug(round);
    const BugState& bug = round.bugs[2];
    ASSERT_TRUE(bug.active);
    EXPECT_FALSE(round.bugs[4].active);
    EXPECT_FALSE(bug.caught);
    EXPECT_GE(bug.baseRow, 4);
    EXPECT_LE(bug.baseRow, 15);
    EXPECT_EQ(bug.y, bug.baseRow);
    EXPECT_GE(bug.phase, 0);
    EXPECT_LT(bug.phase, 360);
    EXPECT_EQ(bug.stepTimer, bugStepFrames[bug.kind]);
    if (bug.x == 3) {
      EXPECT_EQ(bug.dx, 1);
      sawLeft = true;
    } else {
      EXPECT_EQ(bug.x, 78);
      EXPECT_EQ(bug.dx, -1);
      sawRight = true;
    }
    (bug.kind == 2 ? sawDragonfly : sawFly) = true;
  }
  EXPECT_TRUE(sawFly && sawDragonfly && sawLeft && sawRight);
}

TEST_F(RoundRules, SpawnTimerRestartsWithEverySlotBusy) {
  for (std::uint32_t seed = 1; seed <= 50; ++seed) {
    SeedRandom(round.random, seed);
    InitRoundState(round);
    for (int slot = 1; slot <= 6; ++slot) PlaceBug(round, slot, 1, 10 + slot, 3);
    const auto before = round.bugs;
    round.clock.spawnTimer = 1;
    UpdateWorld(round);
    EXPECT_EQ(FirstFreeBugSlot(round), 0);
    EXPECT_GE(round.clock.spawnTimer, 15);
    EXPECT_LE(round.clock.spawnTimer, 22);
    for (int slot = 1; slot <= 6; ++slot) EXPECT_EQ(round.bugs[slot].x, before[slot].x);
  }
}

TEST_F(RoundRules, FirstBugComesOnTheSixthFrame) {
  for (int frame = 1; frame <= 5; ++frame) {
    UpdateWorld(round);
    EXPECT_EQ(FirstFreeBugSlot(round), 1) << "frame " << frame;
  }
  UpdateWorld(round);
  EXPECT_TRUE(round.bugs[1].active);
}

TEST_F(RoundRules, SkyByTimeLeft) {
  struct {
    int secondsLeft;
    int phase;
    int colour;
  } cases[] = {{60, 0, 3}, {41, 0, 3}, {40, 1, 3}, {21, 1, 3}, {20, 2, 6},
               {11, 2, 6}, {10, 3, 0}, {1, 3, 0},  {0, 3, 0}};
  for (const auto& c : cases) {
    round.clock.secondsLeft = static_cast<std::int16_t>(c.secondsLeft);
    UpdateSky(round.clock);
    EXPECT_EQ(round.clock.skyPhase, c.phase) << c.secondsLeft;
    EXPECT_EQ(round.clock.skyColour, c.colour) << c.secondsLeft;
  }
}

TEST_F(RoundRules, FramesPerGameSecondRoundsHalvesUp) {
  struct {
    int delayMs;
    int frames;
  } cases[] = {{80, 13}, {10, 100}, {250, 4}, {16, 63}, {30, 33}, {131, 8}, {50, 20}};
  for (const auto& c : cases) {
    round.clock.frameDelayMs = static_cast<std::int16_t>(c.delayMs);
    EXPECT_EQ(FramesPerGameSecond(round.clock), c.frames) << c.delayMs;
  }
}

TEST_F(RoundRules, ClockTicksEveryThirteenFramesAndStopsAtZero) {
  int timeUpFrames = 0;
  for (int frame = 1; frame <= 780; ++frame) {
    const int before = round.clock.secondsLeft;
    const bool wasUp = round.clock.timeUp;
    UpdateWorld(round);
    const bool ticked = round.clock.secondsLeft != before;
    EXPECT_EQ(ticked, frame % 13 == 0) << "frame " << frame;
    if (round.clock.timeUp && !wasUp) ++timeUpFrames;
    EXPECT_EQ(round.clock.timeUp, frame == 780) << "frame " << frame;
    // The sky follows the clock: brown from 20 seconds left, black from 10.
    EXPECT_EQ(round.clock.skyColour, round.clock.secondsLeft > 20   ? 3
                                     : round.clock.secondsLeft > 10 ? 6
                                                                    : 0);
    if (frame == 20 * 13) {
      EXPECT_EQ(round.clock.skyPhase, 1);
    }
  }
  EXPECT_EQ(timeUpFrames, 1);
  EXPECT_EQ(round.clock.secondsLeft, 0);
}

TEST_F(RoundRules, InitResetsFrogsBugsAndClock) {
  StartJump(round, 1);
  SnapTongue(round, 1);
  round.frogs[1].score = 40;
  PlaceBug(round, 4, 1, 20, 5);
  round.clock.secondsLeft = 3;
  round.clock.timeUp = true;
  round.clock.skyPhase = 3;
  round.clock.skyColour = 0;
  InitRoundState(round);
  EXPECT_EQ(round.frogs[1].state, FrogMotion::sitting);
  EXPECT_FALSE(round.frogs[1].tongueOut);
  EXPECT_EQ(round.frogs[1].pad, 1);
  EXPECT_EQ(round.frogs[2].pad, 2);
  EXPECT_EQ(round.frogs[2].fromPad, 2);
  EXPECT_EQ(round.frogs[1].score, 0);
  EXPECT_EQ(FirstFreeBugSlot(round), 1);
  EXPECT_EQ(round.clock.secondsLeft, 60);
  EXPECT_FALSE(round.clock.timeUp);
  EXPECT_EQ(round.clock.spawnTimer, 6);
  EXPECT_EQ(round.clock.skyPhase, 0);
  EXPECT_EQ(round.clock.skyColour, 3);
}

}  // namespace
