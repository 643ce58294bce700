// The full screens behind the menu: instructions, high scores, shutdown,
// and how each waits for ENTER.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/records/high_scores.h"
#include "game/records/player_record.h"
#include "game/round/round_state.h"
#include "game/shell/instructions.h"
#include "game/shell/shutdown_screen.h"
#include "game/shell/title_screens.h"
#include "tests/support/shell_fixture.h"

namespace {

using ScreensTest = ShellFixture;

// The ENTER is fed before the call because ShowInstructions returns only once it has read one. The
// checks then read the screen that it left behind.
TEST_F(ScreensTest, InstructionsPageTakesItsNumbersFromTheRules) {
  line.Feed("\r");
  ShowInstructions(out, keys, Session());

  EXPECT_EQ(TextAt(34, 1, 13), "T H E   F E N");
  EXPECT_EQ(ForeAt(34, 1), 14);
  EXPECT_EQ(TextAt(4, 2, 70), std::string(70, '-'));
  EXPECT_EQ(TextAt(74, 2, 1), " ");
  EXPECT_EQ(ForeAt(4, 2), 8);

  // x and y are screen positions counted from 1, as TextAt and ForeAt take them.
  struct Row {
    int y, x, colour;
    std::string text;
  };
  // The expected text is built from bugPoints and roundSeconds, so it follows a changed rule,
  // while the end positions checked further down hold only for the present values.
  const Row rows[] = {
      {4, 4, 11, "GOAL:"},
      {4, 10, 7, "Catch more bugs than the CPU frog before time runs out!"},
      {6, 4, 11, "CONTROLS:"},
      {7, 4, 7, "LEFT/RIGHT arrows or A/D jump you to the other lily pad."},
      {8, 4, 7, "SPACE snaps your tongue while you're in the air. Q to quit."},
      {11, 4, 11, "CATCHING BUGS:"},
      {12, 4, 7, "Flies (small, black) wander overhead during every jump and are"},
      {13, 4, 7,
       "worth " + std::to_string(bugPoints[1]) +
           " points. Time your tongue snap so a bug is just above your"},
      {14, 4, 7, "head as you arc through the sky."},
      {16, 4, 11, "DRAGONFLIES:"},
      {17, 4, 7, "A faster magenta dragonfly shows up now and then and is worth a"},
      {18, 4, 7,
       "big " + std::to_string(bugPoints[2]) + " points if you can snag it - keep an eye out!"},
      {20, 4, 11, "THE ROUND:"},
      {21, 4, 7,
       "Each round lasts " + std::to_string(roundSeconds) +
           " seconds. The sky darkens as time runs low -"},
      {22, 4, 7, "bugs get harder to see right before time's up!"},
  };
  // The colour is checked at the first and the last character, so a change of colour part of the
  // way along a line that reaches its end is noticed.
  for (const Row& r : rows) {
    const int n = static_cast<int>(r.text.size());
    EXPECT_EQ(TextAt(r.x, r.y, n), r.text) << "row " << r.y;
    EXPECT_EQ(ForeAt(r.x, r.y), r.colour) << "row " << r.y;
    EXPECT_EQ(ForeAt(r.x + n - 1, r.y), r.colour) << "row " << r.y;
    // nothing after a line of text
    if (r.colour == 7) {
      // ConsoleRowText counts from 0, so text at column x ends before index x - 1 + n, and 81 - x
      // - n columns remain. Row 14 has 32 characters from column 4: the rest starts at index 35
      // and is 45 blanks. Headings are left out because GOAL: shares its row with a sentence.
      EXPECT_EQ(ConsoleRowText(r.y).substr(r.x - 1 + n), std::string(81 - r.x - n, ' '));
    }
  }
  // With 2 and 10 points and 60 seconds the joined lines end where they should.
  EXPECT_EQ(ConsoleRowText(13).find_last_not_of(' '), 67u);
  // The line starts at index 3 and has 51 characters with a two-digit score, so its last one is at
  // index 53.
  EXPECT_EQ(ConsoleRowText(18).find_last_not_of(' '), 53u);
  EXPECT_EQ(ConsoleRowText(21).find_last_not_of(' '), 65u);
  for (int y : {3, 5, 9, 10, 15, 19, 23}) EXPECT_TRUE(BlankRow(y)) << "row " << y;
  ExpectEnterPrompt(35, 24);
  EXPECT_TRUE(ScreensAgree());
}

TEST_F(ScreensTest, HighScoresShowTheFiveBestWithTheCallersRowPickedOut) {
  // The scores stand in the file as 50, 40, 40, 30, 20, 40. The sixth record therefore has to move
  // up past the 30 to rank fourth, behind the two 40s stored before it.
  Store(FixtureRecords("six_players_50_40_40_30_20_40.dat"));
  ChangeSession([&](DoorSession& s) {
    s.callerFirstName = "CORA";
    s.callerLastName = "DUNN";
  });
  line.Feed("\r");
  ShowHighScores(out, keys, Session());

  EXPECT_EQ(TextAt(24, 1, 37), "T H E   F E N   H I G H   S C O R E S");
  EXPECT_EQ(ForeAt(24, 1), 14);
  for (int y : {3, 5}) {
    EXPECT_EQ(TextAt(7, y, 68), std::string(68, '-'));
    EXPECT_EQ(TextAt(75, y, 1), " ");
    EXPECT_EQ(ForeAt(7, y), 8);
  }
  EXPECT_EQ(TextAt(14, 4, 10), "Rank  Name");
  EXPECT_EQ(TextAt(46, 4, 20), "Best Score      Date");
  EXPECT_EQ(ForeAt(14, 4), 10);
  EXPECT_EQ(ForeAt(46, 4), 10);

  // The three 40s in file order, the 20 left out.
  const std::string rows[] = {
      " 1    ADA BARROW                       50    01-05-1996",
      " 2    BEN CRANE                        40    01-06-1996",
      " 3    CORA DUNN                        40    01-07-1996",
      " 4    FAY GANNET                       40    01-10-1996",
      " 5    DAN EGRET                        30    01-08-1996",
  };
  // Rank 1 is on row 6, so the caller, who is third, is on row 8.
  for (int i = 0; i < 5; ++i) {
    const int y = 6 + i;
    EXPECT_EQ(TextAt(14, y, 55), rows[i]) << "row " << y;
    const int colour = y == 8 ? 11 : 7;  // the caller is third
    // These columns are the start of the row, the start of the name, the last digit of the score,
    // and both ends of the date, so the highlight must cover the whole row.
    for (int x : {14, 20, 54, 59, 68})
      EXPECT_EQ(ForeAt(x, y), colour) << "(" << x << "," << y << ")";
  }
  EXPECT_TRUE(BlankRow(11));
  ExpectEnterPrompt(35, 24);
  EXPECT_TRUE(ScreensAgree());
}

TEST_F(ScreensTest, HighScoresKeepTheFirstOfEqualFifthScores) {
  // The file holds 10, 20, 30, 40, 50, 10. Both tens compete for the fifth place, and the one
  // stored first must keep it.
  Store(FixtureRecords("six_players_10_20_30_40_50_10.dat"));
  line.Feed("\r");
  ShowHighScores(out, keys, Session());
  EXPECT_EQ(TextAt(20, 6, 8), "KAY LARK");
  EXPECT_EQ(TextAt(20, 10, 9), "GUS HERON");
  // The score is set to the right in nine columns, 46 to 54, so two digits have seven blanks
  // before them.
  EXPECT_EQ(TextAt(46, 10, 9), "       10");
  EXPECT_TRUE(BlankRow(11));
  for (int y = 6; y <= 10; ++y) EXPECT_EQ(ForeAt(14, y), 7);  // the caller is not there
}

TEST_F(ScreensTest, HighScoresWithoutScoresSayThereAreNone) {
  struct Case {
    const char* what;
    bool write;
    std::string bytes;
  };
  // A missing file, an empty one, and one whose best scores are all zero or below must give the
  // same screen: a player is listed only with a score above zero.
  const Case cases[] = {
      {"no file", false, ""},
      {"empty file", true, ""},
      {"only zero and negative bests", true,
       RecordBytes("TESS", "UMBER", 1, 0, "") + RecordBytes("UNA", "VIREO", 1, -5, "03-04-1996")},
  };
  for (const Case& c : cases) {
    // The cases share one directory, so the file goes first; otherwise a case that writes nothing
    // could find an older file.
    std::filesystem::remove(dir.File("DEZADU.DAT"));
    if (c.write) Store(c.bytes);
    line.Feed("\r");
    ShowHighScores(out, keys, Session());
    EXPECT_EQ(TextAt(14, 6, 15), "(no scores yet)") << c.what;
    EXPECT_EQ(ForeAt(14, 6), 8) << c.what;
    // The 15 characters start at column 14, which is index 13, and so end at index 27.
    EXPECT_EQ(ConsoleRowText(6).find_last_not_of(' '), 27u) << c.what;
    for (int y : {2, 7, 8, 9, 10, 11, 12, 20, 23}) EXPECT_TRUE(BlankRow(y)) << c.what << " " << y;
    ExpectEnterPrompt(35, 24);
    // Only the case that wrote no file is tested here: looking at the scores must not leave a
    // DEZADU.DAT behind.
    EXPECT_FALSE(c.write == false && std::filesystem::exists(dir.File("DEZADU.DAT")))
        << "the scan created the file";
  }
}

TEST_F(ScreensTest, HighScoresLetLongNamesAndScoresRunOn) {
  // Two names of 30 letters with a blank between them make 61 characters, which fill columns 20 to
  // 80 exactly and run under the score and the date.
  const std::string first(30, 'F');
  const std::string last(30, 'L');
  Store(RecordBytes(first, last, 1, 1234567890, "03-07-1996") +
        RecordBytes("RUTH", "", 1, 123, "12-01-1995"));
  line.Feed("\r");
  ShowHighScores(out, keys, Session());
  const std::string name = first + " " + last;  // columns 20 to 80
  EXPECT_EQ(TextAt(20, 6, 26), name.substr(0, 26));
  EXPECT_EQ(TextAt(46, 6, 10), "1234567890");  // in full, into column 55
  // The name shows through wherever no other field covers it: columns 56 to 58 lie between score
  // and date, and column 56 is index 36 of the name.
  EXPECT_EQ(TextAt(56, 6, 3), name.substr(36, 3));
  EXPECT_EQ(TextAt(59, 6, 10), "03-07-1996");
  EXPECT_EQ(TextAt(69, 6, 12), name.substr(49, 12));
  // A blank stands between the names even when the last name is empty.
  EXPECT_EQ(TextAt(14, 7, 55), " 2    RUTH                            123    12-01-1995");
  EXPECT_TRUE(ScreensAgree());
}

TEST_F(ScreensTest, ShutdownSavesBeforeItSaysGoodbye) {
  Store(RecordBytes("MARSH", "WADER", 1, 77, "12-31-1995"));
  // The record is prepared before the shutdown screen, whose first act is to save it.
  PreparePlayerRecord();
  line.Feed("\r");
  ShowShutdown(out, keys, Session(), 0);
  // Quit without a round: the count is one higher, the rest as it was.
  std::string expected = RecordBytes("MARSH", "WADER", 1, 77, "12-31-1995");
  // The stored play count is 1, and this byte of the record turns it into 2. The score of 0 does
  // not beat 77, so best score and date stay.
  expected[62] = 2;
  EXPECT_EQ(StoredRecords(), expected);

  EXPECT_TRUE(BlankRow(1));
  EXPECT_TRUE(BlankRow(2));
  const std::string goodbye = "                        Shutting Down Game Play ... ";
  // The text begins with 24 blanks, so its first letter is at column 25, where the colour is
  // checked next.
  EXPECT_EQ(ConsoleRowText(3), goodbye + std::string(80 - goodbye.size(), ' '));
  EXPECT_EQ(ForeAt(25, 3), 7);
  for (int y = 4; y <= 22; ++y) EXPECT_TRUE(BlankRow(y)) << "row " << y;
  ExpectEnterPrompt(35, 23);
  EXPECT_EQ(out.textFore, 7);
  EXPECT_TRUE(ScreensAgree());
}

TEST_F(ScreensTest, EveryFullScreenIgnoresKeysUntilEnter) {
  struct Case {
    const char* what;
    // A plain function pointer is enough for all four: the lambda for the shutdown captures
    // nothing, so it converts to one, and it supplies the extra score argument.
    void (*show)(OutputSink&, KeyLoop&, const DoorSession&);
  };
  const Case cases[] = {
      {"intro", ShowIntro},
      {"instructions", ShowInstructions},
      {"high scores", ShowHighScores},
      {"shutdown", [](OutputSink& sink, KeyLoop& loop,
                      const DoorSession& session) { ShowShutdown(sink, loop, session, 0); }},
  };
  for (const Case& c : cases) {
    // Letters, a line feed, an arrow, ESC and a blank are read and ignored;
    // the screen returns on the carriage return and leaves what follows.
    line.Feed("xQ\n\x1b[A\x1b \r");
    // This byte comes after the carriage return, so it must be the one byte still unread when the
    // screen returns.
    line.Feed("Z");
    c.show(out, keys, Session());
    EXPECT_EQ(line.input.size(), 1u) << c.what;
    // Clearing the input keeps bytes left by a failed case from reaching the next one.
    line.input.clear();
  }
}

}  // namespace
