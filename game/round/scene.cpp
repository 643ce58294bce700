#include "game/round/scene.h"

#include <string>

#include "door/record/door_session.h"
#include "door/terminal/output.h"
#include "game/round/foliage_pieces.h"
#include "game/round/round_rules.h"
#include "game/round/round_state.h"
#include "game/screen/plain_screen.h"
#include "platform/colours.h"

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
void PaintBlankRows(Scene& scene, int paint, int firstRow, int lastRow) {
  SetBackground(paint);
  SetForeground(paint);
  const std::string blanks(78, ' ');
  for (int row = firstRow; row <= lastRow; ++row) {
    PenMoveTo(scene, 2, row);
    PenPaint(scene, blanks);
  }
  SetBackground(colour::black);
}

void PaintSky(Scene& scene, const RoundState& clock) {
  PaintBlankRows(scene, clock.skyColour, 2, 17);
}

void PaintClouds(Scene& scene, const RoundState& clock) {
  SetBackground(clock.skyColour);
  SetForeground(colour::white);
  for (const CloudPiece& piece : cloudPieces) {
    PenMoveTo(scene, piece.column, piece.row);
    PenPaint(scene, piece.text);
  }
  SetBackground(colour::black);
}

void PaintBank(Scene& scene) {
  SetBackground(colour::green);
  SetForeground(colour::green);
  PenMoveTo(scene, 1, 18);
  PenPaint(scene, std::string(80, ' '));
  SetForeground(colour::black);
  for (int column = 3; column <= 78; column += 3) {
    PenMoveTo(scene, column, 18);
    PenPaint(scene, "|");
  }
  SetBackground(colour::black);
}

void PaintWater(Scene& scene) {
  PaintBlankRows(scene, colour::blue, 19, 22);
}

void PaintPads(Scene& scene) {
  SetBackground(colour::green);
  SetForeground(colour::lightGreen);
  for (int pad = 1; pad <= 2; ++pad) {
    for (int line = 0; line < 4; ++line) {
      PenMoveTo(scene, PadColumn(pad) - 8, 19 + line);
      PenPaint(scene, padLines[line]);
    }
  }
  SetBackground(colour::black);
}

}  // namespace

void PenMoveTo(Scene& scene, int x, int y) {
  MoveCursor(x, y);
  scene.penX = static_cast<std::int16_t>(x);
  scene.penY = static_cast<std::int16_t>(y);
}

void PenPaint(Scene& scene, std::string_view text) {
  WriteText(text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int x = scene.penX + static_cast<int>(i);
    if (!OnScreen(x, scene.penY)) continue;
    BackdropCell& cell = scene.backdrop[scene.penY][x];
    cell.character = static_cast<std::uint8_t>(text[i]);
    cell.fore = Session().textFore;
    cell.back = Session().textBack;
    cell.set = true;
  }
  scene.penX = static_cast<std::int16_t>(scene.penX + static_cast<int>(text.size()));
}

void PutAt(int x, int y, std::string_view text, int fore, int back) {
  SetBackground(back);
  SetForeground(fore);
  MoveCursor(x, y);
  WriteText(text);
}

void RestoreCell(const Scene& scene, int skyColour, int x, int y) {
  if (!OnScreen(x, y)) return;
  const BackdropCell& cell = scene.backdrop[y][x];
  if (cell.set) {
    const char glyph = static_cast<char>(cell.character);
    PutAt(x, y, std::string_view(&glyph, 1), cell.fore, cell.back);
  } else {
    PutAt(x, y, " ", skyColour, skyColour);
  }
}

void DrawFoliage(Scene& scene) {
  SetBackground(colour::black);
  for (const FoliagePiece& piece : foliagePieces) {
    SetForeground(piece.colour);
    PenMoveTo(scene, piece.column, piece.row);
    PenPaint(scene, piece.glyphs);
  }
}

void DrawScene(Scene& scene, const RoundState& clock) {
  PaintSky(scene, clock);
  if (clock.skyPhase <= 1) PaintClouds(scene, clock);
  PaintBank(scene);
  DrawFoliage(scene);
  PaintWater(scene);
  PaintPads(scene);
}

void ClearAndDrawScene(Scene& scene, const RoundState& clock) {
  ClearPlainScreen();
  DrawScene(scene, clock);
}

void RedrawSceneOnSkyChange(Scene& scene, const RoundState& clock) {
  // Did the sky phase change?
  if (clock.skyPhase == scene.shownSkyPhase) return;
  scene.shownSkyPhase = clock.skyPhase;
  // Painting over everything the scene owns hides the old clouds and actors.
  DrawScene(scene, clock);
  for (ShownBug& bug : scene.bugs) bug.shown = false;
  for (ShownFrog& frog : scene.frogs) frog.shown = false;
}
