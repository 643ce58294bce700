#include "game/round/actors.h"

#include <gtest/gtest.h>

#include <string>

#include "game/round/round_test_fixture.h"

namespace {

class Actors : public RoundFixture {
 protected:
  void DarkSky() {
    round.clock.secondsLeft = 10;
    UpdateSky(round.clock);
  }
};

TEST_F(Actors, FirstFullDrawShowsFrogsOnTheirPadsAndTheScoreLine) {
  DrawRoundScreen(out, scene, round);
  EXPECT_EQ(ConsoleRowText(20).substr(16, 3), "o.o");
  EXPECT_EQ(ConsoleRowText(21).substr(16, 3), "<->");
  EXPECT_EQ(ConsoleRowText(20).substr(60, 3), "o.o");
  EXPECT_EQ(Fore(17, 20), 15);
  EXPECT_EQ(Fore(18, 20), 8);
  EXPECT_EQ(Fore(61, 21), 5);
  EXPECT_EQ(Back(17, 20), 2);
  EXPECT_EQ(Back(63, 21), 2);

  const std::string scoreLine = " You: 0        " + std::string(20, ' ') + "Time:  60" +
                                std::string(20, ' ') + "        CPU: 0  ";
  ASSERT_EQ(scoreLine.size(), 80u);
  EXPECT_EQ(ConsoleRowText(1), scoreLine);
  EXPECT_EQ(Fore(2, 1), 15);
  EXPECT_EQ(Fore(36, 1), 15);
  EXPECT_EQ(Fore(73, 1), 5);
  EXPECT_EQ(Fore(78, 1), 5);

  const std::string legend =
      "       [LEFT ARROW/RIGHT ARROW] = Jump   [SPACE] = Tongue   [Q] = Quit";
  ASSERT_EQ(legend.size(), 70u);
  EXPECT_EQ(ConsoleRowText(24), legend + std::string(10, ' '));
  struct {
    int x, fore;
  } legendColours[] = {{8, 8},   {9, 11},  {18, 11}, {19, 8}, {20, 11}, {31, 8}, {42, 8},
                       {43, 11}, {47, 11}, {48, 8},  {61, 8}, {62, 11}, {63, 8}, {70, 8}};
  for (const auto& c : legendColours) EXPECT_EQ(Fore(c.x, 24), c.fore) << "column " << c.x;
  EXPECT_TRUE(ScreensAgree());
}

TEST_F(Actors, SittingFrogThatDidNotChangeSendsNothing) {
  DrawRoundScreen(out, scene, round);
  Sent();
  DrawFrogs(out, scene, round);
  DrawHud(out, scene, round);
  EXPECT_EQ(Sent(), "");
}

TEST_F(Actors, JumpingFrogLeavesThePadRestored) {
  DrawRoundScreen(out, scene, round);
  StartJump(round, 1);
  TickFrog(round, 1);  // t = 1: column 20, row 18
  DrawFrog(out, scene, round, 1);
  EXPECT_EQ(ConsoleRowText(18).substr(18, 3), "o.o");
  EXPECT_EQ(Back(19, 18), 3);  // in the air: the sky behind it
  EXPECT_EQ(ConsoleRowText(20).substr(11, 16), " /            \\ ");
  EXPECT_EQ(Back(17, 20), 2);
  EXPECT_EQ(Fore(17, 21), 10);
  EXPECT_TRUE(ScreensAgree());
}

TEST_F(Actors, TongueDrawnAndErasedOnTheSideTheFrogFaces) {
  struct {
    int frog;
    int t;
    int endX, tipX, tipX2;
  } cases[] = {
      {1, 8, 39, 40, 41},  // frog 1 flying right: middle column 38, eyes on row 4
      {2, 4, 51, 50, 49},  // frog 2 flying left: middle column 52, eyes on row 12
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frog);
    NewRound();
    ClearAndDrawScene(out, scene, round.clock);
    StartJump(round, c.frog);
    round.frogs[c.frog].jumpTimer = static_cast<std::int16_t>(16 - c.t);
    SnapTongue(round, c.frog);
    DrawFrog(out, scene, round, c.frog);
    const int row = FrogPosition(round, c.frog).y + 1;
    EXPECT_EQ(Glyph(c.endX, row), c.frog == 1 ? '>' : '<');
    EXPECT_EQ(Fore(c.endX, row), 12);
    for (int x : {c.tipX, c.tipX2}) {
      EXPECT_EQ(Glyph(x, row), '-') << x;
      EXPECT_EQ(Fore(x, row), 12) << x;
      EXPECT_EQ(Back(x, row), 3) << x;
    }
    round.frogs[c.frog].tongueOut = false;
    DrawFrog(out, scene, round, c.frog);
    EXPECT_EQ(Fore(c.endX, row), frogColours[c.frog]);
    for (int x : {c.tipX, c.tipX2}) {
      EXPECT_EQ(Glyph(x, row), ' ') << x;
      EXPECT_EQ(Back(x, row), 3) << x;
    }
    EXPECT_TRUE(ScreensAgree());
  }
}

TEST_F(Actors, BugsByKindAndAStarWhenCaught) {
  ClearAndDrawScene(out, scene, round.clock);
  PlaceBug(round, 1, 1, 30, 8);
  PlaceBug(round, 2, 2, 31, 9);
  PlaceBug(round, 3, 1, 32, 10);
  round.bugs[3].caught = true;
  DrawBugs(out, scene, round);
  EXPECT_EQ(Glyph(30, 8), 'x');
  EXPECT_EQ(Fore(30, 8), 0);
  EXPECT_EQ(Glyph(31, 9), 'X');
  EXPECT_EQ(Fore(31, 9), 13);
  EXPECT_EQ(Glyph(32, 10), '*');
  EXPECT_EQ(Fore(32, 10), 14);
  EXPECT_EQ(Back(32, 10), 3);
  EXPECT_TRUE(ScreensAgree());
}

TEST_F(Actors, BugUnmovedIsRewrittenInPlaceMovedIsErasedFirst) {
  ClearAndDrawScene(out, scene, round.clock);
  PlaceBug(round, 1, 1, 40, 10);
  DrawBugs(out, scene, round);
  Sent();
  DrawBugs(out, scene, round);
  EXPECT_EQ(Sent(), "\x1b[10;40fx");

  round.bugs[1].x = 39;
  DrawBugs(out, scene, round);
  const std::string moved = Sent();
  const auto restore = moved.find("\x1b[10;40f ");
  const auto redraw = moved.find("\x1b[10;39fx");
  ASSERT_NE(restore, std::string::npos) << moved;
  ASSERT_NE(redraw, std::string::npos) << moved;
  EXPECT_LT(restore, redraw);
  EXPECT_EQ(Glyph(40, 10), ' ');
  EXPECT_EQ(Glyph(39, 10), 'x');
}

TEST_F(Actors, BugLeavingTheSkyIsErasedAndNotDrawnAgain) {
  ClearAndDrawScene(out, scene, round.clock);
  PlaceBug(round, 2, 1, 3, 3);
  round.bugs[2].stepTimer = 1;
  DrawBugs(out, scene, round);
  ASSERT_EQ(Glyph(3, 3), 'x');
  MoveBugs(round);
  ASSERT_FALSE(round.bugs[2].active);
  DrawBugs(out, scene, round);
  EXPECT_EQ(Glyph(3, 3), ' ');
  EXPECT_EQ(Back(3, 3), 3);
  EXPECT_FALSE(scene.bugs[2].shown);
  Sent();
  DrawBugs(out, scene, round);
  EXPECT_EQ(Sent(), "");
  EXPECT_TRUE(ScreensAgree());
}

// A bug spawned into the slot that a bug left in the same frame (the five
// other slots busy): the cell the old one was last drawn on is restored, so
// neither a fly that flew out nor a star whose time ran out stays on the
// screen.
TEST_F(Actors, ABugSpawnedIntoASlotFreedThisFrameLeavesNoGhost) {
  const struct {
    const char* what;
    int x, y;
    bool caught;
  } cases[] = {
      // row 2 is above every row a bug spawns on (4..15)
      {"a fly stepping out at the right edge", 78, 2, false},
      {"a star whose last frame has passed", 40, 3, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    NewRound();
    ClearAndDrawScene(out, scene, round.clock);
    for (int slot = 2; slot <= 6; ++slot) PlaceBug(round, slot, 1, 10 + 2 * slot, 16);
    PlaceBug(round, 1, 1, c.x, c.y);
    BugState& leaving = round.bugs[1];
    leaving.dx = 1;
    leaving.stepTimer = 1;
    leaving.caught = c.caught;
    leaving.caughtTimer = 1;
    round.clock.spawnTimer = 1;
    DrawBugs(out, scene, round);
    ASSERT_EQ(Glyph(c.x, c.y), c.caught ? '*' : 'x');

    UpdateWorld(round);
    const BugState& spawned = round.bugs[1];
    ASSERT_TRUE(spawned.active);
    ASSERT_TRUE(spawned.x == 3 || spawned.x == 78);
    ASSERT_NE(spawned.y, c.y);
    DrawBugs(out, scene, round);
    EXPECT_EQ(Glyph(c.x, c.y), ' ');
    EXPECT_EQ(Back(c.x, c.y), 3);
    EXPECT_EQ(Glyph(spawned.x, spawned.y), bugGlyphs[spawned.kind]);
    EXPECT_TRUE(ScreensAgree());
  }
}

TEST_F(Actors, BugsBlinkInTheDark) {
  DarkSky();
  ClearAndDrawScene(out, scene, round.clock);
  PlaceBug(round, 1, 1, 40, 10);
  PlaceBug(round, 2, 2, 50, 12);
  PlaceBug(round, 3, 1, 60, 14);
  round.bugs[3].caught = true;
  // Five frames on, three off; slot 2 runs three frames behind slot 1.
  const bool slot1On[] = {true, true, false, false, false, true, true, true};
  const bool slot2On[] = {false, false, true, true, true, true, true, false};
  for (int frame = 0; frame < 16; ++frame) {
    round.frameCount = frame;
    DrawBugs(out, scene, round);
    EXPECT_EQ(Fore(40, 10), slot1On[frame % 8] ? 14 : 0) << "frame " << frame;
    EXPECT_EQ(Fore(50, 12), slot2On[frame % 8] ? 14 : 0) << "frame " << frame;
    EXPECT_EQ(Glyph(40, 10), 'x');
    EXPECT_EQ(Back(40, 10), 0);
    // A caught bug is a yellow star in every frame.
    EXPECT_EQ(Glyph(60, 14), '*');
    EXPECT_EQ(Fore(60, 14), 14);
  }
}

TEST_F(Actors, ScoreFieldsAtTheirWidths) {
  DrawRoundScreen(out, scene, round);
  struct {
    std::int32_t you, cpu;
    const char* left;   // columns 2..17
    const char* right;  // columns 63..80
  } cases[] = {
      {12, 8, "You: 12         ", "          CPU: 8  "},
      {123456789, 999999999, "You: 123456789  ", "  CPU: 999999999  "},
      {1234567890, 2, "You: 1234567890 ", "          CPU: 2  "},
  };
  for (const auto& c : cases) {
    round.frogs[1].score = c.you;
    round.frogs[2].score = c.cpu;
    DrawHud(out, scene, round);
    EXPECT_EQ(ConsoleRowText(1).substr(1, 16), c.left);
    EXPECT_EQ(ConsoleRowText(1).substr(62, 18), c.right);
  }
  EXPECT_TRUE(ScreensAgree());
}

TEST_F(Actors, ScoreLineSendsOnlyTheFieldThatChanged) {
  DrawRoundScreen(out, scene, round);
  Sent();
  round.frogs[2].score = 10;
  DrawHud(out, scene, round);
  const std::string cpuOnly = Sent();
  EXPECT_NE(cpuOnly.find("\x1b[1;65f"), std::string::npos);
  EXPECT_EQ(cpuOnly.find("\x1b[1;2f"), std::string::npos);
  EXPECT_EQ(cpuOnly.find("\x1b[1;36f"), std::string::npos);

  struct {
    int seconds;
    const char* text;
    int fore;
  } times[] = {
      {59, "Time:  59", 15}, {11, "Time:  11", 15}, {10, "Time:  10", 12}, {0, "Time:   0", 12}};
  for (const auto& t : times) {
    round.clock.secondsLeft = static_cast<std::int16_t>(t.seconds);
    DrawHud(out, scene, round);
    const std::string sent = Sent();
    EXPECT_NE(sent.find("\x1b[1;36f"), std::string::npos);
    EXPECT_EQ(sent.find("\x1b[1;65f"), std::string::npos);
    EXPECT_EQ(ConsoleRowText(1).substr(35, 9), t.text);
    EXPECT_EQ(Fore(36, 1), t.fore);
    EXPECT_EQ(Back(36, 1), 0);
  }
  EXPECT_TRUE(ScreensAgree());
}

}  // namespace
