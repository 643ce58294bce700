// The rules that advance a round by one frame: frogs jumping between the two
// lily pads and snapping their tongues, bugs crossing the sky, catches and
// points, the CPU frog's decisions, the round clock and the sky. No input or
// output here: the round loop makes the requests on the round it owns, the
// drawing reads it.
#pragma once

#include <cstdint>

#include "game/round/round_state.h"

struct CellPosition {
  int x = 0;
  int y = 0;
};

// Frames in one jump, and in one tongue snap.
constexpr std::int16_t jumpFrames = 16;
constexpr std::int16_t tongueFrames = 4;
// Row of a sitting frog's eyes.
constexpr int padEyeRow = 20;

// Everything but the frame delay and the random generator, for a new round.
void InitRoundState(Round& round);
void InitFrog(Round& round, int frog, std::int16_t startPad);

// Requests from the round loop (the caller's frog) and the CPU frog.
void StartJump(Round& round, int frog);   // ignored unless the frog sits
void SnapTongue(Round& round, int frog);  // ignored unless it jumps with its tongue in

// One frame of the world, in its fixed order.
void UpdateWorld(Round& round);

// Geometry: the frog's middle column and eye row, and the way it faces.
CellPosition FrogPosition(const Round& round, int frog);
int FrogFacing(const Round& round, int frog);
int PadColumn(int pad);
int OtherPad(int pad);
int FrogSideOffset(int frog);

// The steps of a frame.
void TickFrog(Round& round, int frog);
void CheckCatches(Round& round, int frog);
void CpuThink(Round& round);
void ClearBugs(Round& round);
int FirstFreeBugSlot(const Round& round);
void SpawnBug(Round& round);
void MoveBugs(Round& round);
void UpdateSky(RoundState& clock);
int FramesPerGameSecond(const RoundState& clock);
