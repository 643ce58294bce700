// The still picture of a round (sky, clouds, bank, tree, reeds, water, lily
// pads) and the scene's own record of the screen: the backdrop, where every
// cell the painter writes is kept so that moving actors are erased by
// rewriting the scenery under them, the sky phase it was painted in, where
// and how each actor was last drawn and what the score line last showed.
// The round loop holds one Scene for the length of a round; the round's
// model (round_state.h) knows nothing of it.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "door/terminal/output_sink.h"
#include "game/round/round_state.h"

struct BackdropCell {
  std::uint8_t character = ' ';  // code page 437
  std::uint8_t fore = 0;
  std::uint8_t back = 0;
  bool set = false;  // painted at least once in this round
};

// Where and how a frog was last drawn.
struct ShownFrog {
  bool shown = false;
  std::int16_t shownX = 0;
  std::int16_t shownY = 0;
  FrogMotion shownState = FrogMotion::sitting;
  bool shownTongue = false;
};

// Where a bug was last drawn.
struct ShownBug {
  bool shown = false;
  std::int16_t shownX = 0;
  std::int16_t shownY = 0;
};

struct Scene {
  // Indexed [row][column], rows 1..24 and columns 1..80; index 0 is unused.
  std::array<std::array<BackdropCell, 81>, 25> backdrop{};
  // Where the painter's next character goes.
  std::int16_t penX = 1;
  std::int16_t penY = 1;
  // The sky phase the scene was last painted in; a new round's is 0, and the
  // scene repaints when the sky moves on from it.
  std::int16_t shownSkyPhase = 0;
  std::array<ShownFrog, 3> frogs{};           // [callerFrog], [cpuFrog]
  std::array<ShownBug, bugSlots + 1> bugs{};  // [1..6]
  // What the score line last showed; -1 forces the field to be drawn.
  std::array<std::int32_t, 3> hudScores{-1, -1, -1};  // [callerFrog], [cpuFrog]
  std::int16_t hudSeconds = -1;
};

void PenMoveTo(OutputSink& out, Scene& scene, int x, int y);
// Writes text at the cursor and records it in the backdrop with the colours
// in force.
void PenPaint(OutputSink& out, Scene& scene, std::string_view text);
// Writes text in the given colours; not recorded.
void PutAt(OutputSink& out, int x, int y, std::string_view text, int fore, int back);
// Rewrites one cell from the backdrop; a cell never painted becomes a blank
// in the sky colour.
void RestoreCell(OutputSink& out, const Scene& scene, int skyColour, int x, int y);

// The whole scene in the round's sky.
void DrawScene(OutputSink& out, Scene& scene, const RoundState& clock);
void DrawFoliage(OutputSink& out, Scene& scene);
void ClearAndDrawScene(OutputSink& out, Scene& scene, const RoundState& clock);
// Repaints the whole scene when the sky phase changed since it was last
// painted, and has every actor drawn afresh in the same frame.
void RedrawSceneOnSkyChange(OutputSink& out, Scene& scene, const RoundState& clock);
