#include "game/round/actors.h"

#include <string>

#include "door/terminal/output.h"
#include "game/round/round_rules.h"
#include "game/round/round_state.h"
#include "game/round/scene.h"
#include "game/screen/text_format.h"
#include "platform/centred_column.h"
#include "platform/colours.h"

std::array<std::int32_t, 3> hudScores{-1, -1, -1};
std::int16_t hudSeconds = -1;

namespace {

constexpr int tongueColour = colour::lightRed;
constexpr int starColour = colour::yellow;

bool InSky(int x, int y) {
  return y >= 2 && y <= 17 && x >= 3 && x <= 78;
}

// A frog's name and score on the score line, 14 characters, in the frog's
// colour; only when the score changed. The caller's field starts at column 2,
// the CPU's is right-aligned so that it ends at column 78.
void DrawScoreField(int frog) {
  const std::int32_t score = frogs[frog].score;
  if (score == hudScores[frog]) return;
  const std::string text = std::string(frogNames[frog]) + ": " + NumberText(score);
  SetBackground(colour::black);
  SetForeground(frogColours[frog]);
  MoveCursor(frog == 1 ? 2 : 65, 1);
  WriteText(frog == 1 ? PadRight(text, 14) : PadLeft(text, 14));
  hudScores[frog] = score;
}

}  // namespace

void DrawRoundScreen() {
  ClearAndDrawScene();
  DrawBugs();
  DrawFrogs();
  ResetHud();
}

void EraseBug(int slot) {
  BugState& bug = bugs[slot];
  if (!bug.shown) return;
  if (InSky(bug.shownX, bug.shownY)) RestoreCell(bug.shownX, bug.shownY);
  bug.shown = false;
}

void DrawBug(int slot) {
  BugState& bug = bugs[slot];
  const bool visible = bug.active && InSky(bug.x, bug.y);
  if (bug.shown && (!visible || bug.shownX != bug.x || bug.shownY != bug.y)) EraseBug(slot);
  if (!visible) return;
  const int sky = roundState.skyColour;
  char glyph = bugGlyphs[bug.kind];
  int ink = bugColours[bug.kind];
  if (bug.caught) {
    glyph = '*';
    ink = starColour;
  } else if (roundState.skyPhase == 3) {
    // In the dark every bug blinks: five frames on, three off, each slot
    // three frames behind the one before.
    ink = (3 * slot + frameCount) % 8 < 5 ? starColour : sky;
  }
  PutAt(bug.x, bug.y, std::string_view(&glyph, 1), ink, sky);
  bug.shownX = bug.x;
  bug.shownY = bug.y;
  bug.shown = true;
}

void DrawBugs() {
  for (int slot = 1; slot <= 6; ++slot) DrawBug(slot);
}

int FrogBackground(int frog) {
  return frogs[frog].state == 0 ? colour::green : roundState.skyColour;
}

void EraseFrog(int frog) {
  FrogState& f = frogs[frog];
  if (!f.shown) return;
  const int x = f.shownX;
  const int y = f.shownY;
  for (int row = y; row <= y + 1; ++row) {
    for (int column = x - 1; column <= x + 1; ++column) RestoreCell(column, row);
  }
  if (f.shownTongue) {
    // The facing only changes when a jump starts, which needs the tongue in,
    // so these are the cells the tongue was drawn on.
    const int facing = FrogFacing(frog);
    RestoreCell(x + 2 * facing, y + 1);
    RestoreCell(x + 3 * facing, y + 1);
  }
  f.shown = false;
}

void DrawFrog(int frog) {
  FrogState& f = frogs[frog];
  const CellPosition at = FrogPosition(frog);
  const int background = FrogBackground(frog);
  // Did anything change since it was last drawn?
  if (f.shown && f.shownX == at.x && f.shownY == at.y && f.shownState == f.state &&
      f.shownTongue == f.tongueOut) {
    return;
  }
  EraseFrog(frog);
  const int frogColour = frogColours[frog];
  const int facing = FrogFacing(frog);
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
  f.shownX = static_cast<std::int16_t>(at.x);
  f.shownY = static_cast<std::int16_t>(at.y);
  f.shownState = f.state;
  f.shownTongue = f.tongueOut;
  f.shown = true;
}

void DrawFrogs() {
  DrawFrog(1);
  DrawFrog(2);
}

void DrawHud() {
  DrawScoreField(1);
  DrawScoreField(2);
  if (roundState.secondsLeft != hudSeconds) {
    const std::string text = "Time: " + PadLeft(NumberText(roundState.secondsLeft), 3);
    SetBackground(colour::black);
    SetForeground(roundState.secondsLeft <= 10 ? colour::lightRed : colour::white);
    MoveCursor(CentredColumn(static_cast<int>(text.size()), OddWidth::leanRight), 1);
    WriteText(text);
    hudSeconds = roundState.secondsLeft;
  }
}

void ForgetHud() {
  hudScores[1] = -1;
  hudScores[2] = -1;
  hudSeconds = -1;
}

void ResetHud() {
  DrawLegend();
  ForgetHud();
  DrawHud();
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
