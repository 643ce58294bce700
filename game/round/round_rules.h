// The rules that advance a round by one frame: frogs jumping between the two
// lily pads and snapping their tongues, bugs crossing the sky, catches and
// points, the CPU frog's decisions, the round clock and the sky. No input or
// output here: the round loop makes the requests, the drawing reads the state.
#pragma once

#include <cstdint>

struct CellPosition {
  int x = 0;
  int y = 0;
};

// Frames in one jump, and in one tongue snap.
constexpr std::int16_t jumpFrames = 16;
constexpr std::int16_t tongueFrames = 4;
// Row of a sitting frog's eyes.
constexpr int padEyeRow = 20;

void InitRoundState();
void InitFrog(int frog, std::int16_t startPad);

// Requests from the round loop (the caller's frog) and the CPU frog.
void StartJump(int frog);   // ignored unless the frog sits
void SnapTongue(int frog);  // ignored unless it jumps with its tongue in

// One frame of the world, in its fixed order.
void UpdateWorld();

// Geometry: the frog's middle column and eye row, and the way it faces.
CellPosition FrogPosition(int frog);
int FrogFacing(int frog);
int PadColumn(int pad);
int OtherPad(int pad);
int FrogSideOffset(int frog);

// The steps of a frame.
void TickFrog(int frog);
void CheckCatches(int frog);
void CpuThink();
void ClearBugs();
int FirstFreeBugSlot();
void SpawnBug();
void MoveBugs();
void UpdateSky();
int FramesPerGameSecond();
