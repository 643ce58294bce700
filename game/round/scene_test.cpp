#include "game/round/scene.h"

#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/round/round_test_fixture.h"

namespace {

using Scene = RoundFixture;

// The tree and the reeds as drawn: per row, pieces "column: CP437 codes
// (colour)", all on black.
constexpr const char* foliageDrawing[] = {
    "5 | 5: DC B1 DC (2) | 62: E9 (10); 64: E9 (10); 70: B0 (10); 74: 99 (10); "
    "75: 2F 5C (2)",
    "6 | 4: B1 B1 DB B1 DC B1 (2) | 61: E9 (2); 62: E9 (10); 63: E9 (2); 64: "
    "E9 (10); 65: E9 (2); "
    "69: B0 (10); 70: B0 (2); 71: B0 B0 99 (10); 74: 2F 76 73 5C (2)",
    "7 | 3: B1 DB B1 B1 B1 DB B1 DC (2); 14: DC B2 DC (2) | 60: E9 (2); 62: E9 "
    "(2); 64: E9 (2); "
    "65: E9 (10); 66: E9 (2); 68: B0 (10); 69: B0 B0 (2); 71: B0 99 (10); 73: "
    "2F 2F 2F 5C 5C 5C (2)",
    "8 | 2: B1 DB B1 B1 B1 DB B1 B1 B2 B2 (2); 13: DB B2 B2 B2 (2) | 59: E9 "
    "(10); 60: E9 (2); "
    "61: E9 (10); 62: B0 E9 (2); 64: E9 (10); 66: E9 E9 (10); 68: E9 B0 (2); "
    "70: B0 (10); "
    "71: B0 (2); 72: B0 99 (10); 74: 2F 2F 5C 5C 5C (2)",
    "9 | 2: DB B1 B1 B1 DB B1 B1 (2); 11: B2 DB B2 DB B2 B2 B2 (2) | 59: E9 "
    "(2); 61: E9 E9 (2); "
    "64: E9 (10); 65: E9 E9 (2); 67: E9 (10); 69: E9 B0 (2); 71: B0 99 (10); "
    "73: 2F 2F 2F 5C 5C 5C (2)",
    "10 | 2: B1 DB B1 DB B1 DB DC (2); 10: DC DB B2 B2 B2 DB DF (2) | 58: E9 "
    "(10); 59: E9 (2); "
    "60: E9 (10); 61: E9 (2); 62: E9 (10); 63: E9 (2); 64: E9 (10); 65: E9 "
    "(2); 67: E9 E9 B0 (2); "
    "70: B0 (10); 71: B0 (2); 72: B0 99 (10); 74: 2F 2F 5C 5C 5C (2)",
    "11 | 2: DB B1 (2); 4: B0 B0 (6); 6: B1 DB B1 (2); 10: DB B2 DB B2 B2 B2 "
    "DB B2 (2) | "
    "59: E9 E9 (2); 61: E9 (10); 62: E9 (2); 64: E9 (2); 66: E9 (10); 67: E9 "
    "B0 (2); 69: B0 (10); "
    "70: B0 (2); 71: B0 99 (10); 73: 2F 2F 2F 5C 5C 5C (2)",
    "12 | 2: B1 DB (2); 4: B0 B0 (6); 7: B1 DF B2 B2 DB B2 B2 B2 B2 B2 DB (2) "
    "| 59: E9 (10); "
    "61: E9 (2); 62: DB B2 (6); 64: E9 (2); 65: E9 (10); 66: E9 B0 (2); 68: B0 "
    "(10); 69: B0 (2); "
    "70: B0 99 (10); 73: 99 (10); 74: 2F 2F 5C 5C 5C (2)",
    "13 | 2: DB (2); 4: B0 B0 (6); 8: B2 B2 DB (2); 11: B1 (6); 12: B2 B2 B2 "
    "B2 DB (2) | "
    "61: E9 (2); 62: DB B2 (6); 65: E9 B0 (2); 67: B0 (10); 68: DB (6); 69: B0 "
    "(10); 70: B0 (2); "
    "71: 99 99 (10); 73: 2F 2F (2); 75: 2F 5C (2); 77: 5C 5C 5C (2)",
    "14 | 4: B0 B0 (6); 8: DB DB (2); 10: B1 B1 (6); 13: B2 B2 (2) | 62: DB B2 "
    "(6); 68: DB (6); "
    "70: 99 99 99 (10); 75: DB DB (6)",
    "15 | 4: B0 B0 (6); 8: B0 (6); 10: B1 B1 (6); 14: B2 (2) | 62: DB B2 (6); "
    "68: DB (6); "
    "71: B0 (6); 75: DB DB (6)",
    "16 | 4: B0 B0 (6); 8: B0 (6); 10: B1 B1 (6) | 62: DB B2 (6); 68: DB (6); "
    "71: B0 (6); "
    "75: DB DB (6)",
    "17 | 4: B0 B0 (6); 6: FA FA (14); 8: B0 (6); 10: B1 B1 (6) | 62: DB B2 "
    "(6); 68: DB (6); "
    "71: B0 (6); 75: DB DB (6)",
    "18 | 4: B0 B0 (6); 8: B0 (6); 10: B1 B1 (6) | 62: DB B2 (6); 68: DB (6); "
    "71: B0 (6); "
    "73: FA FA (14); 75: DB DB (6)",
};

struct ExpectedCell {
  int x, y, glyph, fore;
};

std::vector<ExpectedCell> FoliageCells() {
  static const std::regex piece(R"((\d+): ([0-9A-F]{2}(?: [0-9A-F]{2})*) \((\d+)\))");
  std::vector<ExpectedCell> cells;
  for (const char* rowText : foliageDrawing) {
    const std::string text(rowText);
    const int row = std::stoi(text);
    for (std::sregex_iterator it(text.begin(), text.end(), piece), end; it != end; ++it) {
      const int column = std::stoi((*it)[1]);
      const int fore = std::stoi((*it)[3]);
      std::istringstream codes((*it)[2]);
      std::string code;
      for (int i = 0; codes >> code; ++i) {
        cells.push_back({column + i, row, std::stoi(code, nullptr, 16), fore});
      }
    }
  }
  return cells;
}

TEST_F(Scene, FoliageEveryPieceOnBlackOnBothScreens) {
  ClearAndDrawScene(out, scene, round.clock);
  const std::vector<ExpectedCell> cells = FoliageCells();
  ASSERT_EQ(cells.size(), 315u);
  for (const ExpectedCell& cell : cells) {
    SCOPED_TRACE(::testing::Message() << "(" << cell.x << "," << cell.y << ")");
    EXPECT_EQ(Glyph(cell.x, cell.y), cell.glyph);
    EXPECT_EQ(Fore(cell.x, cell.y), cell.fore);
    EXPECT_EQ(Back(cell.x, cell.y), 0);
    const BackdropCell& shadow = scene.backdrop[cell.y][cell.x];
    EXPECT_TRUE(shadow.set);
    EXPECT_EQ(shadow.character, cell.glyph);
    EXPECT_EQ(shadow.fore, cell.fore);
    EXPECT_EQ(shadow.back, 0);
  }
  EXPECT_TRUE(ScreensAgree());
}

TEST_F(Scene, SkyCloudsBankWaterAndPads) {
  ClearAndDrawScene(out, scene, round.clock);
  struct {
    int x, y;
    char glyph;
    int fore, back;
  } cells[] = {
      {2, 2, ' ', 3, 3},     // sky
      {79, 17, ' ', 3, 3},   // sky, last cell
      {16, 3, '_', 15, 3},   // cloud top
      {15, 4, '(', 15, 3},   // cloud
      {61, 5, ')', 15, 3},   // right cloud
      {1, 18, ' ', 2, 2},    // bank
      {3, 18, '|', 0, 2},    // reed stalk on the bank
      {78, 18, '|', 0, 2},   // last stalk
      {7, 18, ' ', 2, 2},    // between the tree's pieces
      {2, 19, ' ', 1, 1},    // water
      {79, 22, ' ', 1, 1},   // water, last cell
      {15, 19, '_', 10, 2},  // pad 1
      {13, 20, '/', 10, 2},  // pad 1
      {52, 21, '(', 10, 2},  // pad 2
      {66, 22, '/', 10, 2},  // pad 2
      {67, 22, ' ', 10, 2},  // pad 2's last cell
      {28, 20, ' ', 1, 1},   // water between the pads
  };
  for (const auto& c : cells) {
    SCOPED_TRACE(::testing::Message() << "(" << c.x << "," << c.y << ")");
    EXPECT_EQ(Glyph(c.x, c.y), static_cast<unsigned char>(c.glyph));
    EXPECT_EQ(Back(c.x, c.y), c.back);
    EXPECT_EQ(scene.backdrop[c.y][c.x].fore, c.fore);
    EXPECT_EQ(scene.backdrop[c.y][c.x].back, c.back);
  }
  EXPECT_EQ(ConsoleRowText(21).substr(11, 16), "(              )");
  EXPECT_EQ(ConsoleRowText(20).substr(51, 16), " /            \\ ");
  // Columns 1 and 80 of the sky and water are never painted.
  for (int y : {2, 5, 17, 19, 22}) {
    EXPECT_FALSE(scene.backdrop[y][1].set) << y;
    EXPECT_FALSE(scene.backdrop[y][80].set) << y;
    EXPECT_EQ(Back(1, y), 0) << y;
  }
  EXPECT_FALSE(scene.backdrop[1][40].set);
  EXPECT_TRUE(ScreensAgree());
}

TEST_F(Scene, SkyRepaintTurnsCellsBrownAndDropsTheClouds) {
  ClearAndDrawScene(out, scene, round.clock);
  round.clock.secondsLeft = 20;
  UpdateSky(round.clock);
  RedrawSceneOnSkyChange(out, scene, round.clock);
  EXPECT_EQ(scene.shownSkyPhase, 2);
  EXPECT_EQ(Back(16, 3), 6);
  EXPECT_EQ(Glyph(16, 3), ' ');
  EXPECT_EQ(scene.backdrop[3][16].back, 6);
  EXPECT_EQ(scene.backdrop[3][16].character, ' ');
  // An actor on a sky cell, then the cell restored: brown again.
  PutAt(out, 30, 8, "x", 0, 6);
  ASSERT_EQ(Glyph(30, 8), 'x');
  RestoreCell(out, scene, round.clock.skyColour, 30, 8);
  EXPECT_EQ(Glyph(30, 8), ' ');
  EXPECT_EQ(Back(30, 8), 6);
  // The foliage stays on black in every sky.
  EXPECT_EQ(Back(5, 5), 0);
  EXPECT_TRUE(ScreensAgree());
}

TEST_F(Scene, RestoreCellOffScreenSendsNothing) {
  ClearAndDrawScene(out, scene, round.clock);
  Sent();
  const auto before = localConsole.cells;
  for (auto [x, y] : {std::pair{0, 5}, {81, 5}, {5, 0}, {5, 25}, {-3, -3}})
    RestoreCell(out, scene, round.clock.skyColour, x, y);
  EXPECT_EQ(Sent(), "");
  EXPECT_TRUE(localConsole.cells == before);
}

TEST_F(Scene, NeverPaintedCellRestoresAsBlankSky) {
  ClearAndDrawScene(out, scene, round.clock);
  PutAt(out, 1, 5, "x", 15, 0);
  RestoreCell(out, scene, round.clock.skyColour, 1, 5);
  EXPECT_EQ(Glyph(1, 5), ' ');
  EXPECT_EQ(Back(1, 5), 3);
  EXPECT_FALSE(scene.backdrop[5][1].set);
  round.clock.secondsLeft = 10;
  UpdateSky(round.clock);
  RestoreCell(out, scene, round.clock.skyColour, 80, 19);
  EXPECT_EQ(Back(80, 19), 0);
  EXPECT_TRUE(ScreensAgree());
}

TEST_F(Scene, RepaintOnEveryPhaseChangeEvenWhenTheColourStays) {
  ClearAndDrawScene(out, scene, round.clock);
  scene.frogs[1].shown = scene.frogs[2].shown = true;
  for (int slot = 1; slot <= 6; ++slot) scene.bugs[slot].shown = true;
  Sent();
  // Same phase: nothing.
  RedrawSceneOnSkyChange(out, scene, round.clock);
  EXPECT_EQ(Sent(), "");
  EXPECT_TRUE(scene.frogs[1].shown);
  // 40 seconds left: still cyan with clouds, but the whole scene again.
  round.clock.secondsLeft = 40;
  UpdateSky(round.clock);
  RedrawSceneOnSkyChange(out, scene, round.clock);
  const std::string repaint = Sent();
  EXPECT_GT(repaint.size(), 2000u);
  EXPECT_NE(repaint.find("  ___   "), std::string::npos);
  EXPECT_EQ(scene.shownSkyPhase, 1);
  EXPECT_FALSE(scene.frogs[1].shown);
  EXPECT_FALSE(scene.frogs[2].shown);
  for (int slot = 1; slot <= 6; ++slot) EXPECT_FALSE(scene.bugs[slot].shown) << slot;
  EXPECT_EQ(Back(16, 3), 3);
  EXPECT_EQ(Glyph(16, 3), '_');
  RedrawSceneOnSkyChange(out, scene, round.clock);
  EXPECT_EQ(Sent(), "");
}

TEST_F(Scene, ScoreLineAndLegendAreLeftAloneByARepaint) {
  ClearAndDrawScene(out, scene, round.clock);
  PutAt(out, 2, 1, "You: 0", 15, 0);
  PutAt(out, 1, 24, "legend", 8, 0);
  round.clock.secondsLeft = 10;
  UpdateSky(round.clock);
  RedrawSceneOnSkyChange(out, scene, round.clock);
  EXPECT_EQ(ConsoleRowText(1).substr(1, 6), "You: 0");
  EXPECT_EQ(ConsoleRowText(24).substr(0, 6), "legend");
  EXPECT_EQ(Back(40, 10), 0);  // a black sky
  EXPECT_TRUE(ScreensAgree());
}

}  // namespace
