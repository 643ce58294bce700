// The still picture of a round (sky, clouds, bank, tree, reeds, water, lily
// pads) and its shadow, the backdrop: every cell the scene painter writes is
// kept there, so moving actors are erased by rewriting the scenery under them.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct BackdropCell {
  std::uint8_t character = ' ';  // code page 437
  std::uint8_t fore = 0;
  std::uint8_t back = 0;
  bool set = false;  // painted at least once in this run
};

// Indexed [row][column], rows 1..24 and columns 1..80; index 0 is unused.
extern std::array<std::array<BackdropCell, 81>, 25> backdrop;
extern std::int16_t penX;
extern std::int16_t penY;

// Forgets every painted cell (a fresh run; tests).
void ClearBackdrop();

void PenMoveTo(int x, int y);
// Writes text at the cursor and records it in the backdrop with the colours
// in force.
void PenPaint(std::string_view text);
// Writes text in the given colours; not recorded.
void PutAt(int x, int y, std::string_view text, int fore, int back);
// Rewrites one cell from the backdrop; a cell never painted becomes a blank
// in the sky colour.
void RestoreCell(int x, int y);

void DrawScene();
void DrawFoliage();
void ClearAndDrawScene();
// Repaints the whole scene when the sky phase changed since it was last
// painted, and has every actor drawn afresh in the same frame.
void RedrawSceneOnSkyChange();
