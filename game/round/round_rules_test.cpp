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
    roundState.frameDelayMs = 80;
    SeedRandom(7);
    InitRoundState();
  }

  // Frog mid-jump with t frames of its jump behind it.
  static void MidJump(int frog, int t) {
    StartJump(frog);
    frogs[frog].jumpTimer = static_cast<std::int16_t>(jumpFrames - t);
  }
};

TEST_F(RoundRules, RequestsThatMustBeIgnored) {
  // A tongue while sitting does nothing.
  SnapTongue(1);
  EXPECT_FALSE(frogs[1].tongueOut);
  EXPECT_EQ(frogs[1].state, 0);

  // Two jump requests in one frame: the second finds the frog in the air.
  StartJump(1);
  StartJump(1);
  EXPECT_EQ(frogs[1].state, 1);
  EXPECT_EQ(frogs[1].pad, 2);
  EXPECT_EQ(frogs[1].fromPad, 1);
  EXPECT_EQ(frogs[1].jumpTimer, 16);

  TickFrog(1);
  StartJump(1);
  EXPECT_EQ(frogs[1].pad, 2);
  EXPECT_EQ(frogs[1].jumpTimer, 15);

  // A second snap while the tongue is out does not restart it.
  SnapTongue(1);
  TickFrog(1);
  SnapTongue(1);
  EXPECT_TRUE(frogs[1].tongueOut);
  EXPECT_EQ(frogs[1].tongueTimer, 3);
}

TEST_F(RoundRules, JumpLastsSixteenTicksAndTongueThree) {
  StartJump(1);
  SnapTongue(1);
  int tongueFramesSeen = 0;
  for (int tick = 1; tick <= 15; ++tick) {
    TickFrog(1);
    if (frogs[1].tongueOut) ++tongueFramesSeen;
    EXPECT_EQ(frogs[1].state, 1) << "tick " << tick;
  }
  EXPECT_EQ(tongueFramesSeen, 3);
  // Once the tongue is back in, the frog may snap again in the same jump.
  SnapTongue(1);
  EXPECT_TRUE(frogs[1].tongueOut);
  TickFrog(1);
  EXPECT_EQ(frogs[1].state, 0);
  EXPECT_FALSE(frogs[1].tongueOut);
  EXPECT_EQ(frogs[1].pad, 2);
  EXPECT_EQ(FrogPosition(1).x, 58);
  EXPECT_EQ(FrogPosition(1).y, 20);
}

TEST_F(RoundRules, SittingPlaces) {
  EXPECT_EQ(FrogPosition(1).x, 18);
  EXPECT_EQ(FrogPosition(2).x, 62);
  frogs[1].pad = 2;
  frogs[2].pad = 1;
  EXPECT_EQ(FrogPosition(1).x, 58);
  EXPECT_EQ(FrogPosition(2).x, 22);
  EXPECT_EQ(FrogPosition(1).y, 20);
  EXPECT_EQ(PadColumn(7), 60);
  EXPECT_EQ(OtherPad(2), 1);
  EXPECT_EQ(OtherPad(0), 1);
  EXPECT_EQ(FrogSideOffset(2), 2);
}

TEST_F(RoundRules, ArcTableBothWays) {
  constexpr int offsets[] = {2, 5, 7, 10, 12, 15, 17, 20, 22, 25, 27, 30, 32, 35, 37};
  constexpr int rows[] = {18, 16, 14, 12, 10, 8, 6, 4, 6, 8, 10, 12, 14, 16, 18};
  for (int t = 1; t <= 15; ++t) {
    InitRoundState();
    MidJump(1, t);  // rightward from pad 1, starting at column 18
    MidJump(2, t);  // leftward from pad 2, starting at column 62
    EXPECT_EQ(FrogPosition(1).x, 18 + offsets[t - 1]) << "t " << t;
    EXPECT_EQ(FrogPosition(1).y, rows[t - 1]) << "t " << t;
    EXPECT_EQ(FrogPosition(2).x, 62 - offsets[t - 1]) << "t " << t;
    EXPECT_EQ(FrogPosition(2).y, rows[t - 1]) << "t " << t;
  }
}

TEST_F(RoundRules, CpuFrogFirstFacesRightThenTurnsLeft) {
  EXPECT_EQ(FrogFacing(1), 1);
  EXPECT_EQ(FrogFacing(2), 1);
  StartJump(2);
  EXPECT_EQ(FrogFacing(2), -1);
  frogs[2].jumpTimer = 1;
  TickFrog(2);
  EXPECT_EQ(frogs[2].pad, 1);
  EXPECT_EQ(FrogFacing(2), -1);  // still the way of its last jump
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
  SnapTongue(1);
  CellPosition at = FrogPosition(1);
  PlaceBug(1, 1, at.x + c.ahead, at.y + c.rowOffset);
  CheckCatches(1);
  EXPECT_EQ(bugs[1].caught, c.caught);
  EXPECT_EQ(frogs[1].score, c.caught ? 2 : 0);

  // The CPU frog, facing left, tongue in: does it snap?
  InitRoundState();
  MidJump(2, 5);
  at = FrogPosition(2);
  PlaceBug(1, 1, at.x - c.ahead, at.y + c.rowOffset);
  CpuThink();
  EXPECT_EQ(frogs[2].tongueOut, c.cpuSnaps);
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
  const CellPosition at = FrogPosition(2);
  PlaceBug(1, 1, at.x - 2, at.y);
  bugs[1].caught = true;
  PlaceBug(2, 1, at.x - 2, at.y);
  bugs[2].active = false;
  CpuThink();
  EXPECT_FALSE(frogs[2].tongueOut);
}

TEST_F(RoundRules, BothTonguesOnOneBugGoToTheCaller) {
  // Frog 1 jumps right, frog 2 left; one frame later both are at the top of
  // their arcs (columns 38 and 42, row 4) with the bug between them.
  MidJump(1, 7);
  MidJump(2, 7);
  SnapTongue(1);
  SnapTongue(2);
  PlaceBug(1, 1, 40, 4);
  roundState.spawnTimer = 100;
  UpdateWorld();
  ASSERT_EQ(FrogPosition(1).x, 38);
  ASSERT_EQ(FrogPosition(2).x, 42);
  EXPECT_TRUE(bugs[1].caught);
  EXPECT_EQ(frogs[1].score, 2);
  EXPECT_EQ(frogs[2].score, 0);
}

TEST_F(RoundRules, SnapOnTheLastJumpFrameCatchesNothing) {
  struct {
    int jumpTimer;
    bool caught;
  } cases[] = {{2, true}, {1, false}};
  for (const auto& c : cases) {
    InitRoundState();
    StartJump(1);
    frogs[1].jumpTimer = static_cast<std::int16_t>(c.jumpTimer);
    SnapTongue(1);
    roundState.spawnTimer = 100;
    // Two columns ahead of where the frog is after this frame's tick: in the
    // air at t = 15 (55, 18), or landed on pad 2 (58, 20).
    const int x = c.jumpTimer == 2 ? 57 : 60;
    const int y = c.jumpTimer == 2 ? 18 : 20;
    PlaceBug(1, 1, x, y);
    UpdateWorld();
    EXPECT_EQ(bugs[1].caught, c.caught) << "jumpTimer " << c.jumpTimer;
  }
}

TEST_F(RoundRules, PointsPerKind) {
  struct {
    int firstKind;
    int secondKind;  // 0: no second bug
    int score;
  } cases[] = {{1, 0, 2}, {2, 0, 10}, {1, 2, 12}, {2, 2, 20}};
  for (const auto& c : cases) {
    InitRoundState();
    MidJump(1, 4);
    SnapTongue(1);
    const CellPosition at = FrogPosition(1);
    PlaceBug(1, c.firstKind, at.x + 1, at.y);
    if (c.secondKind != 0) PlaceBug(2, c.secondKind, at.x + 3, at.y - 1);
    CheckCatches(1);
    EXPECT_EQ(frogs[1].score, c.score) << c.firstKind << "," << c.secondKind;
  }
}

TEST_F(RoundRules, CaughtBugShowsTwoFramesThenFreesItsSlot) {
  PlaceBug(3, 2, 40, 10);
  bugs[3].caught = true;
  bugs[3].caughtTimer = 3;
  MoveBugs();  // the frame of the catch
  EXPECT_TRUE(bugs[3].active);
  EXPECT_EQ(bugs[3].x, 40);
  MoveBugs();
  EXPECT_TRUE(bugs[3].active);
  MoveBugs();
  EXPECT_FALSE(bugs[3].active);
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
      ClearBugs();
      BugState& bug = bugs[1];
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
        MoveBugs();
        ASSERT_TRUE(bug.active) << "kind " << c.kind << " frame " << frame;
        rowsSeen.insert(bug.y);
      }
      EXPECT_EQ(bug.x, c.dx > 0 ? 78 : 3);
      EXPECT_EQ(*rowsSeen.begin(), 8);
      EXPECT_EQ(*rowsSeen.rbegin(), 11);
      MoveBugs();
      EXPECT_FALSE(bug.active) << "kind " << c.kind;
    }
  }
}

TEST_F(RoundRules, SpawnFillsTheLowestFreeSlotWithinItsRanges) {
  bool sawFly = false, sawDragonfly = false, sawLeft = false, sawRight = false;
  for (std::uint32_t seed = 1; seed <= 200; ++seed) {
    SeedRandom(seed);
    ClearBugs();
    bugs[1].active = true;
    bugs[3].active = true;
    SpawnBug();
    const BugState& bug = bugs[2];
    ASSERT_TRUE(bug.active);
    EXPECT_FALSE(bugs[4].active);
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
    SeedRandom(seed);
    InitRoundState();
    for (int slot = 1; slot <= 6; ++slot) PlaceBug(slot, 1, 10 + slot, 3);
    const auto before = bugs;
    roundState.spawnTimer = 1;
    UpdateWorld();
    EXPECT_EQ(FirstFreeBugSlot(), 0);
    EXPECT_GE(roundState.spawnTimer, 15);
    EXPECT_LE(roundState.spawnTimer, 22);
    for (int slot = 1; slot <= 6; ++slot) EXPECT_EQ(bugs[slot].x, before[slot].x);
  }
}

TEST_F(RoundRules, FirstBugComesOnTheSixthFrame) {
  for (int frame = 1; frame <= 5; ++frame) {
    UpdateWorld();
    EXPECT_EQ(FirstFreeBugSlot(), 1) << "frame " << frame;
  }
  UpdateWorld();
  EXPECT_TRUE(bugs[1].active);
}

TEST_F(RoundRules, SkyByTimeLeft) {
  struct {
    int secondsLeft;
    int phase;
    int colour;
  } cases[] = {{60, 0, 3}, {41, 0, 3}, {40, 1, 3}, {21, 1, 3}, {20, 2, 6},
               {11, 2, 6}, {10, 3, 0}, {1, 3, 0},  {0, 3, 0}};
  for (const auto& c : cases) {
    roundState.secondsLeft = static_cast<std::int16_t>(c.secondsLeft);
    UpdateSky();
    EXPECT_EQ(roundState.skyPhase, c.phase) << c.secondsLeft;
    EXPECT_EQ(roundState.skyColour, c.colour) << c.secondsLeft;
  }
}

TEST_F(RoundRules, FramesPerGameSecondRoundsHalvesUp) {
  struct {
    int delayMs;
    int frames;
  } cases[] = {{80, 13}, {10, 100}, {250, 4}, {16, 63}, {30, 33}, {131, 8}, {50, 20}};
  for (const auto& c : cases) {
    roundState.frameDelayMs = static_cast<std::int16_t>(c.delayMs);
    EXPECT_EQ(FramesPerGameSecond(), c.frames) << c.delayMs;
  }
}

TEST_F(RoundRules, ClockTicksEveryThirteenFramesAndStopsAtZero) {
  int timeUpFrames = 0;
  for (int frame = 1; frame <= 780; ++frame) {
    const int before = roundState.secondsLeft;
    const bool wasUp = roundState.timeUp;
    UpdateWorld();
    const bool ticked = roundState.secondsLeft != before;
    EXPECT_EQ(ticked, frame % 13 == 0) << "frame " << frame;
    if (roundState.timeUp && !wasUp) ++timeUpFrames;
    EXPECT_EQ(roundState.timeUp, frame == 780) << "frame " << frame;
    // The sky follows the clock: brown from 20 seconds left, black from 10.
    EXPECT_EQ(roundState.skyColour, roundState.secondsLeft > 20   ? 3
                                    : roundState.secondsLeft > 10 ? 6
                                                                  : 0);
    if (frame == 20 * 13) {
      EXPECT_EQ(roundState.skyPhase, 1);
    }
  }
  EXPECT_EQ(timeUpFrames, 1);
  EXPECT_EQ(roundState.secondsLeft, 0);
}

TEST_F(RoundRules, InitResetsFrogsBugsAndClock) {
  StartJump(1);
  SnapTongue(1);
  frogs[1].score = 40;
  frogs[2].shown = true;
  PlaceBug(4, 1, 20, 5);
  roundState.secondsLeft = 3;
  roundState.timeUp = true;
  roundState.skyPhase = 3;
  roundState.skyColour = 0;
  InitRoundState();
  EXPECT_EQ(frogs[1].state, 0);
  EXPECT_FALSE(frogs[1].tongueOut);
  EXPECT_EQ(frogs[1].pad, 1);
  EXPECT_EQ(frogs[2].pad, 2);
  EXPECT_EQ(frogs[2].fromPad, 2);
  EXPECT_EQ(frogs[1].score, 0);
  EXPECT_FALSE(frogs[2].shown);
  EXPECT_EQ(FirstFreeBugSlot(), 1);
  EXPECT_EQ(roundState.secondsLeft, 60);
  EXPECT_FALSE(roundState.timeUp);
  EXPECT_EQ(roundState.spawnTimer, 6);
  EXPECT_EQ(roundState.skyPhase, 0);
  EXPECT_EQ(roundState.skyColour, 3);
}

}  // namespace
