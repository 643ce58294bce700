#include "game/round/scene.h"

#include <string>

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
void PaintBlankRows(OutputSink& out, Scene& scene, int paint, int firstRow, int lastRow) {
  SetBackground(out, paint);
  SetForeground(out, paint);
  const std::string blanks(78, ' ');
  for (int row = firstRow; row <= lastRow; ++row) {
    PenMoveTo(out, scene, 2, row);
    PenPaint(out, scene, blanks);
  }
  SetBackground(out, colour::black);
}

void PaintSky(OutputSink& out, Scene& scene, const RoundState& clock) {
  PaintBlankRows(out, scene, clock.skyColour, 2, 17);
}

void PaintClouds(OutputSink& out, Scene& scene, const RoundState& clock) {
  SetBackground(out, clock.skyColour);
  SetForeground(out, colour::white);
  for (const CloudPiece& piece : cloudPieces) {
    PenMoveTo(out, scene, piece.column, piece.row);
    PenPaint(out, scene, piece.text);
  }
  SetBackground(out, colour::black);
}

void PaintBank(OutputSink& out, Scene& scene) {
  SetBackground(out, colour::green);
  SetForeground(out, colour::green);
  PenMoveTo(out, scene, 1, 18);
  PenPaint(out, scene, std::string(80, ' '));
  SetForeground(out, colour::black);
  for (int column = 3; column <= 78; column += 3) {
    PenMoveTo(out, scene, column, 18);
    PenPaint(out, scene, "|");
  }
  SetBackground(out, colour::black);
}

void PaintWater(OutputSink& out, Scene& scene) {
  PaintBlankRows(out, scene, colour::blue, 19, 22);
}

void PaintPads(OutputSink& out, Scene& scene) {
  SetBackground(out, colour::green);
  SetForeground(out, colour::lightGreen);
  for (int pad = 1; pad <= 2; ++pad) {
    for (int line = 0; line < 4; ++line) {
      PenMoveTo(out, scene, PadColumn(pad) - 8, 19 + line);
      PenPaint(out, scene, padLines[line]);
    }
  }
  SetBackground(out, colour::black);
}

}  // namespace

void PenMoveTo(OutputSink& out, Scene& scene, int x, int y) {
  MoveCursor(out, x, y);
  scene.penX = static_cast<std::int16_t>(x);
  scene.penY = static_cast<std::int16_t>(y);
}

void PenPaint(OutputSink& out, Scene& scene, std::string_view text) {
  WriteText(out, text);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int x = scene.penX + static_cast<int>(i);
    if (!OnScreen(x, scene.penY)) continue;
    BackdropCell& cell = scene.backdrop[scene.penY][x];
    cell.character = static_cast<std::uint8_t>(text[i]);
    cell.fore = out.textFore;
    cell.back = out.textBack;
    cell.set = true;
  }
  scene.penX = static_cast<std::int16_t>(scene.penX + static_cast<int>(text.size()));
}

void PutAt(OutputSink& out, int x, int y, std::string_view text, int fore, int back) {
  SetBackground(out, back);
  SetForeground(out, fore);
  MoveCursor(out, x, y);
  WriteText(out, text);
}

void RestoreCell(OutputSink& out, const Scene& scene, int skyColour, int x, int y) {
  if (!OnScreen(x, y)) return;
  const BackdropCell& cell = scene.backdrop[y][x];
  if (cell.set) {
    const char glyph = static_cast<char>(cell.character);
    PutAt(out, x, y, std::string_view(&glyph, 1), cell.fore, cell.back);
  } else {
    PutAt(out, x, y, " ", skyColour, skyColour);
  }
}

void DrawFoliage(OutputSink& out, Scene& scene) {
  SetBackground(out, colour::black);
  for (const FoliagePiece& piece : foliagePieces) {
    SetForeground(out, piece.colour);
    PenMoveTo(out, scene, piece.column, piece.row);
    PenPaint(out, scene, piece.glyphs);
  }
}

void DrawScene(OutputSink& out, Scene& scene, const RoundState& clock) {
  PaintSky(out, scene, clock);
  if (clock.skyPhase <= 1) PaintClouds(out, scene, clock);
  PaintBank(out, scene);
  DrawFoliage(out, scene);
  PaintWater(out, scene);
  PaintPads(out, scene);
}

void ClearAndDrawScene(OutputSink& out, Scene& scene, const RoundState& clock) {
  ClearPlainScreen(out);
  DrawScene(out, scene, clock);
}

void RedrawSceneOnSkyChange(OutputSink& out, Scene& scene, const RoundState& clock) {
  // Did the sky phase change?
  if (clock.skyPhase == scene.shownSkyPhase) return;
  scene.shownSkyPhase = clock.skyPhase;
  // Painting over everything the scene owns hides the old clouds and actors.
  DrawScene(out, scene, clock);
  for (ShownBug& bug : scene.bugs) bug.shown = false;
  for (ShownFrog& frog : scene.frogs) frog.shown = false;
}
