#include "game/round/actors.h"

#include <string>

#include "door/terminal/output.h"
#include "game/round/round_rules.h"
#include "game/round/round_state.h"
#include "game/round/scene.h"
#include "game/screen/text_format.h"
#include "platform/centred_column.h"
#include "platform/colours.h"

namespace {

constexpr int tongueColour = colour::lightRed;
constexpr int starColour = colour::yellow;

bool InSky(int x, int y) {
  return y >= 2 && y <= 17 && x >= 3 && x <= 78;
}

// A frog's name and score on the score line, 14 characters, in the frog's
// colour; only when the score changed. The caller's field starts at column 2,
// the CPU's is right-aligned so that it ends at column 78.
void DrawScoreField(OutputSink& out, Scene& scene, const Round& round, int frog) {
  const std::int32_t score = round.frogs[frog].score;
  if (score == scene.hudScores[frog]) return;
  const std::string text = std::string(frogNames[frog]) + ": " + NumberText(score);
  SetBackground(out, colour::black);
  SetForeground(out, frogColours[frog]);
  MoveCursor(out, frog == callerFrog ? 2 : 65, 1);
  WriteText(out, frog == callerFrog ? PadRight(text, 14) : PadLeft(text, 14));
  scene.hudScores[frog] = score;
}

}  // namespace

void DrawRoundScreen(OutputSink& out, Scene& scene, const Round& round) {
  ClearAndDrawScene(out, scene, round.clock);
  DrawBugs(out, scene, round);
  DrawFrogs(out, scene, round);
  ResetHud(out, scene, round);
}

void EraseBug(OutputSink& out, Scene& scene, const Round& round, int slot) {
  ShownBug& drawn = scene.bugs[slot];
  if (!drawn.shown) return;
  if (InSky(drawn.shownX, drawn.shownY)) {
    RestoreCell(out, scene, round.clock.skyColour, drawn.shownX, drawn.shownY);
  }
  drawn.shown = false;
}

void DrawBug(OutputSink& out, Scene& scene, const Round& round, int slot) {
  const BugState& bug = round.bugs[slot];
  ShownBug& drawn = scene.bugs[slot];
  const bool visible = bug.active && InSky(bug.x, bug.y);
  // Gone, moved, or another bug spawned into the slot since it was drawn?
  if (drawn.shown && (!visible || drawn.shownX != bug.x || drawn.shownY != bug.y)) {
    EraseBug(out, scene, round, slot);
  }
  if (!visible) return;
  const int sky = round.clock.skyColour;
  char glyph = bugGlyphs[bug.kind];
  int ink = bugColours[bug.kind];
  if (bug.caught) {
    glyph = '*';
    ink = starColour;
  } else if (round.clock.skyPhase == 3) {
    // In the dark every bug blinks: five frames on, three off, each slot
    // three frames behind the one before.
    ink = (3 * slot + round.frameCount) % 8 < 5 ? starColour : sky;
  }
  PutAt(out, bug.x, bug.y, std::string_view(&glyph, 1), ink, sky);
  drawn.shownX = bug.x;
  drawn.shownY = bug.y;
  drawn.shown = true;
}

void DrawBugs(OutputSink& out, Scene& scene, const Round& round) {
  for (int slot = 1; slot <= bugSlots; ++slot) DrawBug(out, scene, round, slot);
}

int FrogBackground(const Round& round, int frog) {
  return round.frogs[frog].state == FrogMotion::sitting ? colour::green : round.clock.skyColour;
}

void EraseFrog(OutputSink& out, Scene& scene, const Round& round, int frog) {
  ShownFrog& drawn = scene.frogs[frog];
  if (!drawn.shown) return;
  const int sky = round.clock.skyColour;
  const int x = drawn.shownX;
  const int y = drawn.shownY;
  for (int row = y; row <= y + 1; ++row) {
    for (int column = x - 1; column <= x + 1; ++column) RestoreCell(out, scene, sky, column, row);
  }
  if (drawn.shownTongue) {
    // The facing only changes when a jump starts, which needs the tongue in,
    // so these are the cells the tongue was drawn on.
    const int facing = FrogFacing(round, frog);
    RestoreCell(out, scene, sky, x + 2 * facing, y + 1);
    RestoreCell(out, scene, sky, x + 3 * facing, y + 1);
  }
  drawn.shown = false;
}

void DrawFrog(OutputSink& out, Scene& scene, const Round& round, int frog) {
  const FrogState& f = round.frogs[frog];
  ShownFrog& drawn = scene.frogs[frog];
  const CellPosition at = FrogPosition(round, frog);
  const int background = FrogBackground(round, frog);
  // Did anything change since it was last drawn?
  if (drawn.shown && drawn.shownX == at.x && drawn.shownY == at.y && drawn.shownState == f.state &&
      drawn.shownTongue == f.tongueOut) {
    return;
  }
  EraseFrog(out, scene, round, frog);
  const int frogColour = frogColours[frog];
  const int facing = FrogFacing(round, frog);
  SetBackground(out, background);
  SetForeground(out, frogColour);
  MoveCursor(out, at.x - 1, at.y);
  WriteText(out, "o");
  SetForeground(out, colour::darkGrey);
  WriteText(out, ".");
  SetForeground(out, frogColour);
  WriteText(out, "o");
  MoveCursor(out, at.x - 1, at.y + 1);
  SetForeground(out, f.tongueOut && facing < 0 ? tongueColour : frogColour);
  WriteText(out, "<");
  SetForeground(out, frogColour);
  WriteText(out, "-");
  SetForeground(out, f.tongueOut && facing > 0 ? tongueColour : frogColour);
  WriteText(out, ">");
  if (f.tongueOut) {
    SetBackground(out, background);
    SetForeground(out, tongueColour);
    MoveCursor(out, at.x + 2 * facing, at.y + 1);
    WriteText(out, "-");
    MoveCursor(out, at.x + 3 * facing, at.y + 1);
    WriteText(out, "-");
  }
  drawn.shownX = static_cast<std::int16_t>(at.x);
  drawn.shownY = static_cast<std::int16_t>(at.y);
  drawn.shownState = f.state;
  drawn.shownTongue = f.tongueOut;
  drawn.shown = true;
}

void DrawFrogs(OutputSink& out, Scene& scene, const Round& round) {
  DrawFrog(out, scene, round, callerFrog);
  DrawFrog(out, scene, round, cpuFrog);
}

void DrawHud(OutputSink& out, Scene& scene, const Round& round) {
  DrawScoreField(out, scene, round, callerFrog);
  DrawScoreField(out, scene, round, cpuFrog);
  const std::int16_t secondsLeft = round.clock.secondsLeft;
  if (secondsLeft != scene.hudSeconds) {
    const std::string text = "Time: " + PadLeft(NumberText(secondsLeft), 3);
    SetBackground(out, colour::black);
    SetForeground(out, secondsLeft <= 10 ? colour::lightRed : colour::white);
    MoveCursor(out, CentredColumn(static_cast<int>(text.size()), OddWidth::leanRight), 1);
    WriteText(out, text);
    scene.hudSeconds = secondsLeft;
  }
}

void ForgetHud(Scene& scene) {
  scene.hudScores.fill(-1);
  scene.hudSeconds = -1;
}

void ResetHud(OutputSink& out, Scene& scene, const Round& round) {
  DrawLegend(out);
  ForgetHud(scene);
  DrawHud(out, scene, round);
}

void DrawLegend(OutputSink& out) {
  struct LegendPiece {
    int colour;
    std::string_view text;
  };
  static constexpr LegendPiece legendPieces[] = {
      {colour::darkGrey, "       ["},
      {colour::lightCyan, "LEFT ARROW"},
      {colour::darkGrey, "/"},
      {colour::lightCyan, "RIGHT ARROW"},
      {colour::darkGrey, "] = Jump   ["},
      {colour::lightCyan, "SPACE"},
      {colour::darkGrey, "] = Tongue   ["},
      {colour::lightCyan, "Q"},
      {colour::darkGrey, "] = Quit"},
  };
  SetBackground(out, colour::black);
  MoveCursor(out, 1, 24);
  for (const LegendPiece& piece : legendPieces) {
    SetForeground(out, piece.colour);
    WriteText(out, piece.text);
  }
}
