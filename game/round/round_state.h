// The state of one round as a value: the two frogs, six bug slots, the clock
// and the sky, the frame count and the round's random generator, with the
// constant tables whose values are part of the rules. The rules advance a
// Round, the loop owns one for the length of a round, and the drawing reads
// it; what the screen last showed is the scene's own (scene.h). Frogs keep
// the game's numbering, callerFrog (1) and cpuFrog (2). Tables and slots are
// indexed from 1, as the rules name them; index 0 is unused.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/round/random.h"
#include "platform/colours.h"

constexpr int callerFrog = 1;
constexpr int cpuFrog = 2;
constexpr int bugSlots = 6;

constexpr int roundSeconds = 60;  // the round clock starts here

constexpr std::array<std::uint8_t, 3> frogColours{colour::black, colour::white, colour::magenta};
constexpr std::array<std::string_view, 3> frogNames{"", "You", "CPU"};
constexpr std::array<char, 3> bugGlyphs{' ', 'x', 'X'};
constexpr std::array<std::uint8_t, 3> bugColours{colour::black, colour::black,
                                                 colour::lightMagenta};
constexpr std::array<std::int16_t, 3> bugPoints{0, 2, 10};
constexpr std::array<std::int16_t, 3> bugStepFrames{0, 2, 3};

enum class FrogMotion : std::uint8_t { sitting, jumping };

struct FrogState {
  FrogMotion state = FrogMotion::sitting;
  std::int16_t pad = 1;
  std::int16_t fromPad = 1;
  std::int16_t jumpTimer = 0;
  bool tongueOut = false;
  std::int16_t tongueTimer = 0;
  std::int32_t score = 0;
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
};

// The clock and the sky.
struct RoundState {
  std::int16_t secondsLeft = roundSeconds;
  std::int16_t framesThisSecond = 0;
  bool timeUp = false;
  std::int16_t spawnTimer = 6;
  std::int16_t skyPhase = 0;
  std::uint8_t skyColour = colour::cyan;
  std::int16_t frameDelayMs = 80;
};

struct Round {
  RoundState clock;
  std::array<FrogState, 3> frogs{};  // [callerFrog], [cpuFrog]
  std::array<BugState, bugSlots + 1> bugs{};
  // Frames completed in this round; the round loop counts them and the bugs
  // blink by them in the dark.
  std::int32_t frameCount = 0;
  // The CPU frog's decisions and the bugs' spawning draw from it.
  RandomSource random;
};

// What the menu keeps of a round: both frogs' scores.
struct RoundResult {
  std::int32_t callerScore = 0;
  std::int32_t cpuScore = 0;
};

inline RoundResult ResultOf(const Round& round) {
  return {round.frogs[callerFrog].score, round.frogs[cpuFrog].score};
}
