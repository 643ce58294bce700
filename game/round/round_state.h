// The state of one round: the two frogs, six bug slots, the clock and the
// sky, the frame count and the sky the scene shows, and the constant tables
// whose values are part of the rules. The rules, the loop and the drawing all
// read it here, so none of them reaches into another. Frog 1 is the caller's,
// frog 2 the CPU's. Tables and slots are indexed from 1, as the rules name
// them; index 0 is unused.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/colours.h"

constexpr int roundSeconds = 60;  // the round clock starts here

constexpr std::array<std::uint8_t, 3> frogColours{colour::black, colour::white, colour::magenta};
constexpr std::array<std::string_view, 3> frogNames{"", "You", "CPU"};
constexpr std::array<char, 3> bugGlyphs{' ', 'x', 'X'};
constexpr std::array<std::uint8_t, 3> bugColours{colour::black, colour::black,
                                                 colour::lightMagenta};
constexpr std::array<std::int16_t, 3> bugPoints{0, 2, 10};
constexpr std::array<std::int16_t, 3> bugStepFrames{0, 2, 3};

struct FrogState {
  std::uint8_t state = 0;  // 0 sitting, 1 jumping
  std::int16_t pad = 1;
  std::int16_t fromPad = 1;
  std::int16_t jumpTimer = 0;
  bool tongueOut = false;
  std::int16_t tongueTimer = 0;
  std::int32_t score = 0;
  // Where and how the frog was last drawn.
  bool shown = false;
  std::int16_t shownX = 0;
  std::int16_t shownY = 0;
  std::uint8_t shownState = 0;
  bool shownTongue = false;
};

struct BugState {
  bool active = false;
  std::int16_t kind = 1;  // 1 fly, 2 dragonfly
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t dx = 1;
  std::int16_t baseRow = 4;
  std::int16_t phase = 0;
  std::int16_t stepTimer = 0;
  bool caught = false;
  std::int16_t caughtTimer = 0;
  // Where the bug was last drawn.
  bool shown = false;
  std::int16_t shownX = 0;
  std::int16_t shownY = 0;
};

extern std::array<FrogState, 3> frogs;  // [1] caller, [2] CPU
extern std::array<BugState, 7> bugs;    // [1..6]

struct RoundState {
  std::int16_t secondsLeft = roundSeconds;
  std::int16_t framesThisSecond = 0;
  bool timeUp = false;
  std::int16_t spawnTimer = 6;
  std::int16_t skyPhase = 0;
  std::uint8_t skyColour = colour::cyan;
  std::int16_t frameDelayMs = 80;
};

extern RoundState roundState;

// Frames completed in this round; the round loop counts them and the bugs
// blink by them in the dark.
extern std::int32_t frameCount;
// The sky phase the scene was last painted in; the round's set-up puts it
// back to 0 and the scene repaints when the sky moves on from it.
extern std::int16_t shownSkyPhase;
