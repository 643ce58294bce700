#include "game/round/round_rules.h"

#include <cmath>
#include <cstdlib>

#include "game/round/random.h"
#include "game/round/round_state.h"
#include "platform/colours.h"

namespace {

// Bugs fly between these columns; leaving them frees the slot.
constexpr int skyLeftColumn = 3;
constexpr int skyRightColumn = 78;

// True when an active, uncaught bug lies 1..reach columns ahead of the
// frog's middle (the way it faces) and at most one row off its eye row.
bool BugWithin(const BugState& bug, CellPosition frog, int facing, int reach) {
  if (!bug.active || bug.caught) return false;
  const int ahead = (bug.x - frog.x) * facing;
  const int vertical = std::abs(bug.y - frog.y);
  return ahead >= 1 && ahead <= reach && vertical <= 1;
}

}  // namespace

int PadColumn(int pad) {
  return pad == 1 ? 20 : 60;
}

int OtherPad(int pad) {
  return pad == 1 ? 2 : 1;
}

int FrogSideOffset(int frog) {
  return frog == callerFrog ? -2 : 2;
}

CellPosition FrogPosition(const Round& round, int frog) {
  const FrogState& f = round.frogs[frog];
  if (f.state == FrogMotion::sitting) return {PadColumn(f.pad) + FrogSideOffset(frog), padEyeRow};
  int t = jumpFrames - f.jumpTimer;
  if (t < 0) t = 0;
  if (t > jumpFrames) t = jumpFrames;
  // Integer division truncates toward zero, so a leftward jump mirrors a
  // rightward one exactly.
  const int start = PadColumn(f.fromPad);
  const int x = start + FrogSideOffset(frog) + (PadColumn(f.pad) - start) * t / jumpFrames;
  const int h = t <= jumpFrames / 2 ? t : jumpFrames - t;
  return {x, padEyeRow - 2 * h};
}

int FrogFacing(const Round& round, int frog) {
  const FrogState& f = round.frogs[frog];
  return f.pad >= f.fromPad ? 1 : -1;
}

void InitFrog(Round& round, int frog, std::int16_t startPad) {
  FrogState& f = round.frogs[frog];
  f.state = FrogMotion::sitting;
  f.pad = startPad;
  f.fromPad = startPad;
  f.jumpTimer = 0;
  f.tongueOut = false;
  f.tongueTimer = 0;
  f.score = 0;
}

void InitRoundState(Round& round) {
  ClearBugs(round);
  InitFrog(round, callerFrog, 1);
  InitFrog(round, cpuFrog, 2);
  RoundState& clock = round.clock;
  clock.secondsLeft = roundSeconds;
  clock.framesThisSecond = 0;
  clock.spawnTimer = 6;  // the first bug comes on the sixth frame
  clock.timeUp = false;
  clock.skyPhase = 0;
  clock.skyColour = colour::cyan;
}

void StartJump(Round& round, int frog) {
  FrogState& f = round.frogs[frog];
  if (f.state != FrogMotion::sitting) return;
  f.fromPad = f.pad;
  f.pad = static_cast<std::int16_t>(OtherPad(f.pad));
  f.state = FrogMotion::jumping;
  f.jumpTimer = jumpFrames;
}

void SnapTongue(Round& round, int frog) {
  FrogState& f = round.frogs[frog];
  if (f.state != FrogMotion::jumping || f.tongueOut) return;
  f.tongueOut = true;
  f.tongueTimer = tongueFrames;
}

void TickFrog(Round& round, int frog) {
  FrogState& f = round.frogs[frog];
  if (f.state != FrogMotion::jumping) return;
  if (f.tongueOut && --f.tongueTimer <= 0) f.tongueOut = false;
  if (--f.jumpTimer <= 0) {
    // Landed on the pad it jumped to; landing pulls the tongue in.
    f.state = FrogMotion::sitting;
    f.tongueOut = false;
  }
}

void CheckCatches(Round& round, int frog) {
  FrogState& f = round.frogs[frog];
  if (!f.tongueOut) return;
  const CellPosition at = FrogPosition(round, frog);
  const int facing = FrogFacing(round, frog);
  // One snap may catch several bugs.
  for (int slot = 1; slot <= bugSlots; ++slot) {
    BugState& bug = round.bugs[slot];
    if (!BugWithin(bug, at, facing, 3)) continue;
    bug.caught = true;
    bug.caughtTimer = 3;
    f.score += bugPoints[bug.kind];
  }
}

void CpuThink(Round& round) {
  const FrogState& cpu = round.frogs[cpuFrog];
  if (cpu.state == FrogMotion::sitting) {
    if (Random(round.random, 100) < 6) StartJump(round, cpuFrog);
    return;
  }
  if (cpu.tongueOut) return;
  // The CPU looks one column further than a tongue reaches.
  const CellPosition at = FrogPosition(round, cpuFrog);
  const int facing = FrogFacing(round, cpuFrog);
  for (int slot = 1; slot <= bugSlots; ++slot) {
    if (BugWithin(round.bugs[slot], at, facing, 4)) {
      SnapTongue(round, cpuFrog);
      return;
    }
  }
}

void ClearBugs(Round& round) {
  for (int slot = 1; slot <= bugSlots; ++slot) round.bugs[slot].active = false;
}

int FirstFreeBugSlot(const Round& round) {
  for (int slot = 1; slot <= bugSlots; ++slot) {
    if (!round.bugs[slot].active) return slot;
  }
  return 0;
}

void SpawnBug(Round& round) {
  const int slot = FirstFreeBugSlot(round);
  if (slot == 0) return;
  BugState& bug = round.bugs[slot];
  RandomSource& random = round.random;
  bug.active = true;
  bug.caught = false;
  bug.caughtTimer = 0;
  bug.kind = Random(random, 12) == 0 ? 2 : 1;  // one spawn in twelve is a dragonfly
  bug.baseRow = static_cast<std::int16_t>(Random(random, 12) + 4);
  bug.phase = static_cast<std::int16_t>(Random(random, 360));
  bug.y = bug.baseRow;
  if (Random(random, 2) == 0) {
    bug.x = skyLeftColumn;
    bug.dx = 1;
  } else {
    bug.x = skyRightColumn;
    bug.dx = -1;
  }
  bug.stepTimer = bugStepFrames[bug.kind];
}

void MoveBugs(Round& round) {
  for (int slot = 1; slot <= bugSlots; ++slot) {
    BugState& bug = round.bugs[slot];
    if (!bug.active) continue;
    if (bug.caught) {
      // The star stays put until its time runs out.
      if (--bug.caughtTimer <= 0) bug.active = false;
      continue;
    }
    if (--bug.stepTimer > 0) continue;
    bug.stepTimer = bugStepFrames[bug.kind];
    bug.x = static_cast<std::int16_t>(bug.x + bug.dx);
    bug.phase = static_cast<std::int16_t>(bug.phase + 20);
    if (bug.phase >= 360) bug.phase = static_cast<std::int16_t>(bug.phase - 360);
    // A triangle 0..60..0 over the phase: the bug bobs between baseRow - 2
    // and baseRow + 1 over six steps.
    int m = bug.phase % 120;
    if (m > 60) m = 120 - m;
    bug.y = static_cast<std::int16_t>(bug.baseRow + m / 20 - 2);
    if (bug.x < skyLeftColumn || bug.x > skyRightColumn) bug.active = false;
  }
}

void UpdateSky(RoundState& clock) {
  const int seconds = clock.secondsLeft;
  clock.skyPhase = seconds > 40 ? 0 : seconds > 20 ? 1 : seconds > 10 ? 2 : 3;
  static constexpr std::uint8_t skyColours[] = {colour::cyan, colour::cyan, colour::brown,
                                                colour::black};
  clock.skyColour = skyColours[clock.skyPhase];
}

int FramesPerGameSecond(const RoundState& clock) {
  return static_cast<int>(std::lround(1000.0 / clock.frameDelayMs));
}

void UpdateWorld(Round& round) {
  CpuThink(round);
  TickFrog(round, callerFrog);
  TickFrog(round, cpuFrog);
  // When both tongues reach one bug in the same frame, the caller's frog gets it.
  CheckCatches(round, callerFrog);
  CheckCatches(round, cpuFrog);
  MoveBugs(round);
  RoundState& clock = round.clock;
  if (--clock.spawnTimer <= 0) {
    SpawnBug(round);
    // Restarts even when every slot was busy and nothing spawned.
    clock.spawnTimer = static_cast<std::int16_t>(22 - Random(round.random, 8));
  }
  if (++clock.framesThisSecond >= FramesPerGameSecond(clock)) {
    clock.framesThisSecond = 0;
    --clock.secondsLeft;
    UpdateSky(clock);
    if (clock.secondsLeft <= 0) {
      clock.secondsLeft = 0;
      clock.timeUp = true;
    }
  }
}
