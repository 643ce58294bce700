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
void DrawScoreField(Scene& scene, const Round& round, int frog) {
  const std::int32_t score = round.frogs[frog].score;
  if (score == scene.hudScores[frog]) return;
  const std::string text = std::string(frogNames[frog]) + ": " + NumberText(score);
  SetBackground(colour::black);
  SetForeground(frogColours[frog]);
  MoveCursor(frog == callerFrog ? 2 : 65, 1);
  WriteText(frog == callerFrog ? PadRight(text, 14) : PadLeft(text, 14));
  scene.hudScores[frog] = score;
}

}  // namespace

void DrawRoundScreen(Scene& scene, const Round& round) {
  ClearAndDrawScene(scene, round.clock);
  DrawBugs(scene, round);
  DrawFrogs(scene, round);
  ResetHud(scene, round);
}

void EraseBug(Scene& scene, const Round& round, int slot) {
  ShownBug& drawn = scene.bugs[slot];
  if (!drawn.shown) return;
  if (InSky(drawn.shownX, drawn.shownY)) {
    RestoreCell(scene, round.clock.skyColour, drawn.shownX, drawn.shownY);
  }
  drawn.shown = false;
}

void DrawBug(Scene& scene, const Round& round, int slot) {
  const BugState& bug = round.bugs[slot];
  ShownBug& drawn = scene.bugs[slot];
  const bool visible = bug.active && InSky(bug.x, bug.y);
  // Gone, moved, or another bug spawned into the slot since it was drawn?
  if (drawn.shown && (!visible || drawn.shownX != bug.x || drawn.shownY != bug.y)) {
    EraseBug(scene, round, slot);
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
  PutAt(bug.x, bug.y, std::string_view(&glyph, 1), ink, sky);
  drawn.shownX = bug.x;
  drawn.shownY = bug.y;
  drawn.shown = true;
}

void DrawBugs(Scene& scene, const Round& round) {
  for (int slot = 1; slot <= bugSlots; ++slot) DrawBug(scene, round, slot);
}

int FrogBackground(const Round& round, int frog) {
  return round.frogs[frog].state == FrogMotion::sitting ? colour::green : round.clock.skyColour;
}

void EraseFrog(Scene& scene, const Round& round, int frog) {
  ShownFrog& drawn = scene.frogs[frog];
  if (!drawn.shown) return;
  const int sky = round.clock.skyColour;
  const int x = drawn.shownX;
  const int y = drawn.shownY;
  for (int row = y; row <= y + 1; ++row) {
    for (int column = x - 1; column <= x + 1; ++column) RestoreCell(scene, sky, column, row);
  }
  if (drawn.shownTongue) {
    // The facing only changes when a jump starts, which needs the tongue in,
    // so these are the cells the tongue was drawn on.
    const int facing = FrogFacing(round, frog);
    RestoreCell(scene, sky, x + 2 * facing, y + 1);
    RestoreCell(scene, sky, x + 3 * facing, y + 1);
  }
  drawn.shown = false;
}

void DrawFrog(Scene& scene, const Round& round, int frog) {
  const FrogState& f = round.frogs[frog];
  ShownFrog& drawn = scene.frogs[frog];
  const CellPosition at = FrogPosition(round, frog);
  const int background = FrogBackground(round, frog);
  // Did anything change since it was last drawn?
  if (drawn.shown && drawn.shownX == at.x && drawn.shownY == at.y && drawn.shownState == f.state &&
      drawn.shownTongue == f.tongueOut) {
    return;
  }
  EraseFrog(scene, round, frog);
  const int frogColour = frogColours[frog];
  const int facing = FrogFacing(round, frog);
  SetBackground(background);
  SetForeground(frogColour);
  MoveCursor(at.x - 1, at.y);
  WriteText("o");
  SetForeground(colour::darkGrey);
  WriteText(".");
  SetForeground(frogColour);
  WriteText("o");
  MoveCursor(at.x - 1, at.y + 1);
  SetForeground(f.tongueOut && facing < 0 ? tongueColour : frogColour);
  WriteText("<");
  SetForeground(frogColour);
  WriteText("-");
  SetForeground(f.tongueOut && facing > 0 ? tongueColour : frogColour);
  WriteText(">");
  if (f.tongueOut) {
    SetBackground(background);
    SetForeground(tongueColour);
    MoveCursor(at.x + 2 * facing, at.y + 1);
    WriteText("-");
    MoveCursor(at.x + 3 * facing, at.y + 1);
    WriteText("-");
  }
  drawn.shownX = static_cast<std::int16_t>(at.x);
  drawn.shownY = static_cast<std::int16_t>(at.y);
  drawn.shownState = f.state;
  drawn.shownTongue = f.tongueOut;
  drawn.shown = true;
}

void DrawFrogs(Scene& scene, const Round& round) {
  DrawFrog(scene, round, callerFrog);
  DrawFrog(scene, round, cpuFrog);
}

void DrawHud(Scene& scene, const Round& round) {
  DrawScoreField(scene, round, callerFrog);
  DrawScoreField(scene, round, cpuFrog);
  const std::int16_t secondsLeft = round.clock.secondsLeft;
  if (secondsLeft != scene.hudSeconds) {
    const std::string text = "Time: " + PadLeft(NumberText(secondsLeft), 3);
    SetBackground(colour::black);
    SetForeground(secondsLeft <= 10 ? colour::lightRed : colour::white);
    MoveCursor(CentredColumn(static_cast<int>(text.size()), OddWidth::leanRight), 1);
    WriteText(text);
    scene.hudSeconds = secondsLeft;
  }
}

void ForgetHud(Scene& scene) {
  scene.hudScores.fill(-1);
  scene.hudSeconds = -1;
}

void ResetHud(Scene& scene, const Round& round) {
  DrawLegend();
  ForgetHud(scene);
  DrawHud(scene, round);
}

void DrawLegend() {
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
  SetBackground(colour::black);
  MoveCursor(1, 24);
  for (const LegendPiece& piece : legendPieces) {
    SetForeground(piece.colour);
    WriteText(piece.text);
  }
}
