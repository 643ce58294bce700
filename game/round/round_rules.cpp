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
  return frog == 1 ? -2 : 2;
}

CellPosition FrogPosition(int frog) {
  const FrogState& f = frogs[frog];
  if (f.state == 0) return {PadColumn(f.pad) + FrogSideOffset(frog), padEyeRow};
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

int FrogFacing(int frog) {
  return frogs[frog].pad >= frogs[frog].fromPad ? 1 : -1;
}

void InitFrog(int frog, std::int16_t startPad) {
  FrogState& f = frogs[frog];
  f.state = 0;
  f.pad = startPad;
  f.fromPad = startPad;
  f.jumpTimer = 0;
  f.tongueOut = false;
  f.tongueTimer = 0;
  f.score = 0;
  f.shown = false;
}

void InitRoundState() {
  ClearBugs();
  InitFrog(1, 1);
  InitFrog(2, 2);
  roundState.secondsLeft = roundSeconds;
  roundState.framesThisSecond = 0;
  roundState.spawnTimer = 6;  // the first bug comes on the sixth frame
  roundState.timeUp = false;
  roundState.skyPhase = 0;
  roundState.skyColour = colour::cyan;
  shownSkyPhase = 0;
}

void StartJump(int frog) {
  FrogState& f = frogs[frog];
  if (f.state != 0) return;
  f.fromPad = f.pad;
  f.pad = static_cast<std::int16_t>(OtherPad(f.pad));
  f.state = 1;
  f.jumpTimer = jumpFrames;
}

void SnapTongue(int frog) {
  FrogState& f = frogs[frog];
  if (f.state != 1 || f.tongueOut) return;
  f.tongueOut = true;
  f.tongueTimer = tongueFrames;
}

void TickFrog(int frog) {
  FrogState& f = frogs[frog];
  if (f.state != 1) return;
  if (f.tongueOut && --f.tongueTimer <= 0) f.tongueOut = false;
  if (--f.jumpTimer <= 0) {
    // Landed on the pad it jumped to; landing pulls the tongue in.
    f.state = 0;
    f.tongueOut = false;
  }
}

void CheckCatches(int frog) {
  FrogState& f = frogs[frog];
  if (!f.tongueOut) return;
  const CellPosition at = FrogPosition(frog);
  const int facing = FrogFacing(frog);
  // One snap may catch several bugs.
  for (int slot = 1; slot <= 6; ++slot) {
    BugState& bug = bugs[slot];
    if (!BugWithin(bug, at, facing, 3)) continue;
    bug.caught = true;
    bug.caughtTimer = 3;
    f.score += bugPoints[bug.kind];
  }
}

void CpuThink() {
  const FrogState& cpu = frogs[2];
  if (cpu.state == 0) {
    if (Random(100) < 6) StartJump(2);
    return;
  }
  if (cpu.tongueOut) return;
  // The CPU looks one column further than a tongue reaches.
  const CellPosition at = FrogPosition(2);
  const int facing = FrogFacing(2);
  for (int slot = 1; slot <= 6; ++slot) {
    if (BugWithin(bugs[slot], at, facing, 4)) {
      SnapTongue(2);
      return;
    }
  }
}

void ClearBugs() {
  for (int slot = 1; slot <= 6; ++slot) {
    bugs[slot].active = false;
    bugs[slot].shown = false;
  }
}

int FirstFreeBugSlot() {
  for (int slot = 1; slot <= 6; ++slot) {
    if (!bugs[slot].active) return slot;
  }
  return 0;
}

void SpawnBug() {
  const int slot = FirstFreeBugSlot();
  if (slot == 0) return;
  BugState& bug = bugs[slot];
  bug.active = true;
  bug.caught = false;
  bug.caughtTimer = 0;
  bug.shown = false;
  bug.kind = Random(12) == 0 ? 2 : 1;  // one spawn in twelve is a dragonfly
  bug.baseRow = static_cast<std::int16_t>(Random(12) + 4);
  bug.phase = static_cast<std::int16_t>(Random(360));
  bug.y = bug.baseRow;
  if (Random(2) == 0) {
    bug.x = skyLeftColumn;
    bug.dx = 1;
  } else {
    bug.x = skyRightColumn;
    bug.dx = -1;
  }
  bug.stepTimer = bugStepFrames[bug.kind];
}

void MoveBugs() {
  for (int slot = 1; slot <= 6; ++slot) {
    BugState& bug = bugs[slot];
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

void UpdateSky() {
  const int seconds = roundState.secondsLeft;
  roundState.skyPhase = seconds > 40 ? 0 : seconds > 20 ? 1 : seconds > 10 ? 2 : 3;
  static constexpr std::uint8_t skyColours[] = {colour::cyan, colour::cyan, colour::brown,
                                                colour::black};
  roundState.skyColour = skyColours[roundState.skyPhase];
}

int FramesPerGameSecond() {
  return static_cast<int>(std::lround(1000.0 / roundState.frameDelayMs));
}

void UpdateWorld() {
  CpuThink();
  TickFrog(1);
  TickFrog(2);
  // When both tongues reach one bug in the same frame, the caller's frog gets it.
  CheckCatches(1);
  CheckCatches(2);
  MoveBugs();
  if (--roundState.spawnTimer <= 0) {
    SpawnBug();
    // Restarts even when every slot was busy and nothing spawned.
    roundState.spawnTimer = static_cast<std::int16_t>(22 - Random(8));
  }
  if (++roundState.framesThisSecond >= FramesPerGameSecond()) {
    roundState.framesThisSecond = 0;
    --roundState.secondsLeft;
    UpdateSky();
    if (roundState.secondsLeft <= 0) {
      roundState.secondsLeft = 0;
      roundState.timeUp = true;
    }
  }
}
