#include "game/round/scene.h"

#include <string>

#include "door/record/door_session.h"
#include "door/terminal/output.h"
#include "game/round/foliage_pieces.h"
#include "game/round/round_rules.h"
#include "game/round/round_state.h"
#include "game/screen/plain_screen.h"
#include "platform/colours.h"

std::array<std::array<BackdropCell, 81>, 25> backdrop{};
std::int16_t penX = 1;
std::int16_t penY = 1;

namespace {

struct CloudPiece {
  int column;
  int row;
  std::string_view text;
};

constexpr std::array<CloudPiece, 6> cloudPieces{{
    {14, 3, "  ___   "},
    {14, 4, " (   ___)"},
    {14, 5, "(______)"},
    {54, 4, "  ___  "},
    {54, 5, " (   )_)"},
    {54, 6, "(_____) "},
}};

constexpr std::array<std::string_view, 4> padLines{
    "   __________   ",
    " /            \\ ",
    "(              )",
    " \\____________/ ",
};

bool OnScreen(int x, int y) {
  return x >= 1 && x <= 80 && y >= 1 && y <= 24;
}

// Columns 2 to 79 of rows firstRow..lastRow, blank in one colour.
void PaintBlankRows(int paint, int firstRow, int lastRow) {
  SetBackground(paint);
  SetForeground(paint);
  const std::string blanks(78, ' ');
  for (int row = firstRow; row <= lastRow; ++row) {
    PenMoveTo(2, row);
    PenPaint(blanks);
  }
  SetBackground(colour::black);
}

void PaintSky() {
  PaintBlankRows(roundState.skyColour, 2, 17);
}

void PaintClouds() {
  SetBackground(roundState.skyColour);
  SetForeground(colour::white);
  for (const CloudPiece& piece : cloudPieces) {
    PenMoveTo(piece.column, piece.row);
    PenPaint(piece.text);
  }
  SetBackground(colour::black);
}

void PaintBank() {
  SetBackground(colour::green);
  SetForeground(colour::green);
  PenMoveTo(1, 18);
  PenPaint(std::string(80, ' '));
  SetForeground(colour::black);
  for (int column = 3; column <= 78; column += 3) {
    PenMoveTo(column, 18);
    PenPaint("|");
  }
  SetBackground(colour::black);
}

void PaintWater() {
  PaintBlankRows(colour::blue, 19, 22);
}

void PaintPads() {
  SetBackground(colour::green);
  SetForeground(colour::lightGreen);
  for (int pad = 1; pad <= 2; ++pad) {
    for (int line = 0; line < 4; ++line) {
      PenMoveTo(PadColumn(pad) - 8, 19 + line);
      PenPaint(padLines[line]);
    }
  }
  SetBackground(colour::black);
}

}  // namespace

void ClearBackdrop() {
  for (auto& row : backdrop) row.fill(BackdropCell{});
}

void PenMoveTo(int x, int y) {
  MoveCursor(x, y);
  penX = static_cast<std::int16_t>(x);
  penY = static_cast<std::int16_t>(y);
}

void PenPaint(std::string_view text) {
  WriteText(text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int x = penX + static_cast<int>(i);
    if (!OnScreen(x, penY)) continue;
    BackdropCell& cell = backdrop[penY][x];
    cell.character = static_cast<std::uint8_t>(text[i]);
    cell.fore = doorSession.textFore;
    cell.back = doorSession.textBack;
    cell.set = true;
  }
  penX = static_cast<std::int16_t>(penX + static_cast<int>(text.size()));
}

void PutAt(int x, int y, std::string_view text, int fore, int back) {
  SetBackground(back);
  SetForeground(fore);
  MoveCursor(x, y);
  WriteText(text);
}

void RestoreCell(int x, int y) {
  if (!OnScreen(x, y)) return;
  const BackdropCell& cell = backdrop[y][x];
  if (cell.set) {
    const char glyph = static_cast<char>(cell.character);
    PutAt(x, y, std::string_view(&glyph, 1), cell.fore, cell.back);
  } else {
    PutAt(x, y, " ", roundState.skyColour, roundState.skyColour);
  }
}

void DrawFoliage() {
  SetBackground(colour::black);
  for (const FoliagePiece& piece : foliagePieces) {
    SetForeground(piece.colour);
    PenMoveTo(piece.column, piece.row);
    PenPaint(piece.glyphs);
  }
}

void DrawScene() {
  PaintSky();
  if (roundState.skyPhase <= 1) PaintClouds();
  PaintBank();
  DrawFoliage();
  PaintWater();
  PaintPads();
}

void ClearAndDrawScene() {
  ClearPlainScreen();
  DrawScene();
}

void RedrawSceneOnSkyChange() {
  // Did the sky phase change?
  if (roundState.skyPhase == shownSkyPhase) return;
  shownSkyPhase = roundState.skyPhase;
  // Painting over everything the scene owns hides the old clouds and actors.
  DrawScene();
  for (int slot = 1; slot <= 6; ++slot) bugs[slot].shown = false;
  frogs[1].shown = false;
  frogs[2].shown = false;
}
