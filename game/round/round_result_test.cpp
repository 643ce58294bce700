#include "game/round/round_result.h"

#include <gtest/gtest.h>

#include <string>

#include "game/round/round_test_fixture.h"

namespace {

using RoundResult = RoundFixture;

TEST_F(RoundResult, BoxScoresAndTheHighScoreRule) {
  struct {
    std::int32_t you, cpu, storedBest;
    const char* outcome;
    bool newHigh;
  } cases[] = {
      {12, 8, 40, "|  You out-jumped the CPU frog!  |", false},
      {8, 12, 5, "|   The CPU frog out-ate you.    |", true},
      {0, 0, 0, "| Dead heat - too close to call. |", true},    // a fresh record's best is 0
      {14, 3, 14, "|  You out-jumped the CPU frog!  |", true},  // equal to the stored best
      {13, 3, 14, "|  You out-jumped the CPU frog!  |", false},
      {-1, 0, 0, "|   The CPU frog out-ate you.    |", false},  // compared as signed numbers
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.you << " " << c.cpu << " " << c.storedBest);
    line.Feed("\r");
    ShowRoundResult(out, keys, Session(), ::RoundResult{c.you, c.cpu}, c.storedBest);

    const std::string edge = "+================================+";
    EXPECT_EQ(ConsoleRowText(9).substr(23, 34), edge);
    EXPECT_EQ(ConsoleRowText(10).substr(23, 34), "|         T H E   F E N          |");
    EXPECT_EQ(ConsoleRowText(11).substr(23, 34), c.outcome);
    EXPECT_EQ(ConsoleRowText(12).substr(23, 34), edge);
    EXPECT_EQ(ConsoleRowText(12).substr(0, 23), std::string(23, ' '));
    EXPECT_EQ(Fore(24, 9), 14);
    EXPECT_EQ(Fore(57, 11), 14);

    const std::string you = "Your Score: " + std::to_string(c.you);
    const std::string cpu = "CPU Score:  " + std::to_string(c.cpu);
    EXPECT_EQ(ConsoleRowText(14), std::string(25, ' ') + you + std::string(55 - you.size(), ' '));
    EXPECT_EQ(ConsoleRowText(15), std::string(25, ' ') + cpu + std::string(55 - cpu.size(), ' '));
    EXPECT_EQ(Fore(26, 14), 15);
    EXPECT_EQ(Fore(38, 14), 15);
    EXPECT_EQ(Fore(26, 15), 5);
    EXPECT_EQ(Fore(38, 15), 5);

    const std::string high = "  *** NEW HIGH SCORE! ***";
    if (c.newHigh) {
      EXPECT_EQ(ConsoleRowText(17).substr(23, high.size()), high);
      EXPECT_EQ(Fore(26, 17), 11);
    } else {
      EXPECT_EQ(ConsoleRowText(17), std::string(80, ' '));
    }

    EXPECT_EQ(ConsoleRowText(21).substr(34, 11), "[= ENTER =]");
    EXPECT_EQ(Fore(35, 21), 9);
    EXPECT_EQ(Fore(38, 21), 15);
    EXPECT_EQ(Fore(45, 21), 9);
    EXPECT_EQ(Back(40, 21), 0);
    EXPECT_TRUE(ScreensAgree());
  }
}

TEST_F(RoundResult, OnlyEnterLeaves) {
  line.Feed("q Q\x1b[C\x1b[Dx");
  clock.At(4000, [this] { line.Feed("\r"); });
  ShowRoundResult(out, keys, Session(), ::RoundResult{6, 2}, 0);
  EXPECT_GE(clock.Elapsed(), 4000);
  EXPECT_TRUE(line.input.empty());
  // The prompt's light blue stays in force.
  EXPECT_EQ(out.textFore, 9);
}

}  // namespace
