#include "game/shell/main_menu.h"

#include <gtest/gtest.h>

#include <string>

#include "door/record/door_log.h"
#include "game/records/player_record.h"
#include "tests/support/shell_fixture.h"

namespace {

std::size_t Count(const std::string& haystack, std::string_view needle) {
  std::size_t n = 0;
  for (std::size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1)) {
    ++n;
  }
  return n;
}

class MainMenuTest : public ShellFixture {
 protected:
  // Runs the game after start-up; it must end with code 0. Returns the
  // end's reason as the door log names it.
  std::string RunToEnd() {
    const std::optional<SessionEnd> end = EndOf([this] { RunGame(out, keys, Session()); });
    if (!end) return "";
    EXPECT_EQ(end->exitCode, 0);
    return EndReasonText(*end);
  }
};

TEST_F(MainMenuTest, MenuScreenIsBannerBoxChoicesAndPrompt) {
  line.Feed("\r");  // past the intro
  bool seen = false;
  // Once the menu waits for a key, look at it, then quit.
  clock.At(1000, [&] {
    seen = true;
    EXPECT_EQ(TextAt(34, 2, 15), " T H E   F E N ");
    EXPECT_TRUE(BlankRow(9));
    EXPECT_TRUE(BlankRow(10));
    EXPECT_EQ(TextAt(22, 11, 36), "\xC9" + std::string(34, '\xCD') + "\xBB");
    EXPECT_EQ(TextAt(22, 21, 36), "\xC8" + std::string(34, '\xCD') + "\xBC");
    for (int y = 12; y <= 20; ++y) {
      EXPECT_EQ(TextAt(22, y, 1), "\xBA");
      EXPECT_EQ(TextAt(57, y, 1), "\xBA");
      EXPECT_EQ(ForeAt(57, y), 8);
    }
    EXPECT_EQ(ForeAt(22, 11), 8);
    EXPECT_EQ(ForeAt(40, 21), 8);

    struct Choice {
      int y;
      const char* text;
    };
    const Choice choices[] = {{13, "\x94 [N] New Game"},
                              {15, "\x94 [I] Instructions"},
                              {17, "\x94 [H] High Scores"},
                              {19, "\x94 [Q] Quit to BBS"}};
    for (const Choice& c : choices) {
      const int n = static_cast<int>(std::string_view(c.text).size());
      EXPECT_EQ(TextAt(29, c.y, n), c.text);
      EXPECT_EQ(ForeAt(29, c.y), 10);
      EXPECT_EQ(ForeAt(31, c.y), 8);
      EXPECT_EQ(ForeAt(32, c.y), 11);
      EXPECT_EQ(ForeAt(33, c.y), 8);
      EXPECT_EQ(ForeAt(29 + n - 1, c.y), 8);
    }
    for (int y : {12, 14, 16, 18, 20}) EXPECT_EQ(TextAt(23, y, 34), std::string(34, ' '));
    EXPECT_EQ(TextAt(30, 23, 13), "Your Choice: ");
    EXPECT_EQ(ForeAt(30, 23), 15);
    EXPECT_TRUE(BlankRow(22));
    EXPECT_TRUE(BlankRow(24));
    EXPECT_TRUE(ScreensAgree());
    line.Feed("q\r");
  });
  RunToEnd();
  EXPECT_TRUE(seen);
}

TEST_F(MainMenuTest, ChoicesDispatchInEitherCaseAndOtherKeysRedraw) {
  // The intro; instructions, high scores (lower case), an arrow and a stray
  // letter, each followed by the menu again; then quit and its ENTER. The
  // arrow and the letter come a second apart, as a caller who watches the
  // screen types them.
  line.Feed("\ri\rh\r");
  clock.At(1000, [this] { line.Feed("\x1b[B"); });
  clock.At(2000, [this] { line.Feed("x"); });
  clock.At(3000, [this] { line.Feed("q\r"); });
  const std::string reason = RunToEnd();
  const std::string sent = line.TakeSent();
  EXPECT_EQ(Count(sent, "P R E S E N T S"), 1u);  // the intro once per run
  EXPECT_EQ(Count(sent, "Who can eat the most flies?!"), 5u);
  EXPECT_EQ(Count(sent, "CATCHING BUGS:"), 1u);
  EXPECT_EQ(Count(sent, "H I G H   S C O R E S"), 1u);
  EXPECT_EQ(Count(sent, "Shutting Down Game Play ... "), 1u);
  EXPECT_EQ(Count(sent, "Your Choice: "), 5u);
  EXPECT_EQ(reason, "quit");
  // The quit saved the record once.
  EXPECT_EQ(currentPlayer.playCount, 1);
  EXPECT_EQ(StoredRecords().size(), 83u);
  EXPECT_EQ(StoredRecords()[62], 1);
}

// Keys typed ahead that are no choice would each draw the same menu again:
// the burst draws it once, after its last key, and both screens end as a
// caller who typed them one by one would see them. A choice in the burst
// still leads to its screen.
TEST_F(MainMenuTest, KeysTypedAheadDrawTheMenuOnceAfterTheBurst) {
  line.Feed("\r");  // past the intro
  clock.At(1000, [this] {
    EXPECT_TRUE(ScreensAgree());  // the caller's screen has what came before
    line.Feed(std::string(500, 'x') + "\x1b[C\x1b[Dzz");
  });
  bool seen = false;
  clock.At(2000, [&] {
    seen = true;
    const std::string sent = line.sent;
    EXPECT_EQ(Count(sent, "Who can eat the most flies?!"), 1u);
    EXPECT_EQ(Count(sent, "Your Choice: "), 1u);
    EXPECT_EQ(TextAt(30, 23, 13), "Your Choice: ");
    EXPECT_TRUE(ScreensAgree());
    line.Feed(std::string(50, '?') + "i");
  });
  clock.At(3000, [&] {
    const std::string sent = line.sent;
    EXPECT_EQ(Count(sent, "Your Choice: "), 0u);  // the burst's end is the choice
    EXPECT_EQ(Count(sent, "CATCHING BUGS:"), 1u);
    EXPECT_TRUE(ScreensAgree());
    line.Feed("\rq\r");
  });
  RunToEnd();
  EXPECT_TRUE(seen);
}

TEST_F(MainMenuTest, BothScreensAgreeAfterEveryScreenOfASession) {
  // At each wait the caller's screen must show what the local one does;
  // then the next key comes.
  struct Step {
    const char* screen;
    int row;
    const char* marker;
    const char* key;
  };
  const Step steps[] = {
      {"intro", 11, "P R E S E N T S", "\r"},
      {"menu", 23, "Your Choice:", "i"},
      {"instructions", 4, "GOAL:", "\r"},
      {"menu again", 23, "Your Choice:", "h"},
      {"high scores", 1, "H I G H   S C O R E S", "\r"},
      {"menu once more", 23, "Your Choice:", "q"},
      {"shutdown", 3, "Shutting Down Game Play", "\r"},
  };
  int reached = 0;
  for (int i = 0; i < 7; ++i) {
    clock.At(1000 * (i + 1), [&, i] {
      const Step& step = steps[i];
      reached = i + 1;
      EXPECT_NE(ConsoleRowText(step.row).find(step.marker), std::string::npos) << step.screen;
      EXPECT_TRUE(ScreensAgree()) << step.screen;
      line.Feed(step.key);
    });
  }
  RunToEnd();
  EXPECT_EQ(reached, 7);
}

TEST_F(MainMenuTest, UpperCaseChoicesWorkToo) {
  line.Feed("\rI\rH\rQ\r");
  RunToEnd();
  const std::string sent = line.TakeSent();
  EXPECT_EQ(Count(sent, "CATCHING BUGS:"), 1u);
  EXPECT_EQ(Count(sent, "H I G H   S C O R E S"), 1u);
  EXPECT_EQ(Count(sent, "Shutting Down Game Play ... "), 1u);
}

struct RoundEnding {
  const char* what;
  std::int64_t roundEndsAt;  // fake ms at which the key that ends the round comes
  const char* roundKey;      // Q during the round, or ENTER at the time's-up message
};

void PrintTo(const RoundEnding& c, std::ostream* os) {
  *os << c.what;
}

class MainMenuRoundTest : public MainMenuTest, public ::testing::WithParamInterface<RoundEnding> {};

TEST_P(MainMenuRoundTest, ARoundShowsItsResultThenSavesHoweverItEnds) {
  const RoundEnding& c = GetParam();
  Store("");
  line.Feed("\rn");
  bool resultSeen = false;
  clock.At(c.roundEndsAt, [&] { line.Feed(c.roundKey); });
  // At the result screen the record is not saved yet.
  clock.At(c.roundEndsAt + 5000, [&] {
    resultSeen = true;
    EXPECT_NE(ConsoleRowText(10).find("T H E   F E N"), std::string::npos);
    EXPECT_EQ(StoredRecords()[62], 0);
    line.Feed("\r");
  });
  // Back at the menu it is.
  clock.At(c.roundEndsAt + 10000, [&] {
    EXPECT_EQ(TextAt(30, 23, 13), "Your Choice: ");
    EXPECT_EQ(StoredRecords()[62], 1);
    line.Feed("q\r");
  });
  RunToEnd();
  EXPECT_TRUE(resultSeen);
  EXPECT_EQ(StoredRecords()[62], 2);                         // the round and the quit
  EXPECT_EQ(Count(line.TakeSent(), "P R E S E N T S"), 1u);  // not shown again after the round
}

// A round of 60 game seconds at the default pace ends before 60 s of fake time.
INSTANTIATE_TEST_SUITE_P(Endings, MainMenuRoundTest,
                         ::testing::Values(RoundEnding{"quit with Q", 2000, "q"},
                                           RoundEnding{"time runs out", 70000, "\r"}),
                         [](const auto& info) { return info.index == 0 ? "Quit" : "TimeUp"; });

TEST_F(MainMenuTest, WithoutAnsiOnlyTheNoticeIsShownAndOnlyCarriageReturnLeaves) {
  for (int level : {0, 1, 2}) {
    ShellFixture::TearDown();
    ShellFixture::SetUp();
    ChangeSession([&](DoorSession& s) { s.graphicsLevel = static_cast<std::uint8_t>(level); });
    line.Feed("\nx\x1b[A");
    bool waited = false;
    std::string sent;
    clock.At(3000, [&] {
      waited = true;
      sent = line.sent;
      EXPECT_EQ(ConsoleRowText(1).substr(0, 38), "  The Fen requires ANSI color to play.");
      EXPECT_EQ(ConsoleRowText(2).substr(0, 45), "  Enable ANSI in your terminal and try again.");
      EXPECT_EQ(ConsoleRowText(3).substr(0, 37), "  Press ENTER to return to the BBS...");
      EXPECT_EQ(ForeAt(3, 1), 15);
      EXPECT_EQ(ForeAt(3, 3), 15);
      EXPECT_TRUE(BlankRow(4));
      EXPECT_TRUE(ScreensAgree());
      line.Feed("\r");
    });
    const std::string reason = RunToEnd();
    EXPECT_TRUE(waited) << "the notice left before carriage return";
    sent += line.TakeSent();
    EXPECT_EQ(Count(sent, "Who can eat the most flies?!"), 0u);
    EXPECT_EQ(Count(sent, "P R E S E N T S"), 0u);
    // Every caller's record is prepared, with ANSI or without.
    EXPECT_EQ(StoredRecords().size(), 83u);
    EXPECT_EQ(reason, "quit");
  }
}

}  // namespace

namespace {

struct HangUp {
  const char* what;
  const char* keys;          // fed at the start
  std::int64_t quitRoundAt;  // Q during the round, 0 for none
  std::int64_t dropAt;       // the carrier goes
  std::uint8_t savedCount;   // playCount in the file afterwards
};

void PrintTo(const HangUp& c, std::ostream* os) {
  *os << c.what;
}

class MainMenuHangUpTest : public MainMenuTest, public ::testing::WithParamInterface<HangUp> {};

TEST_P(MainMenuHangUpTest, ARoundCutOffByTheDoorIsStillSaved) {
  const HangUp& c = GetParam();
  Store("");
  line.Feed(c.keys);
  if (c.quitRoundAt > 0) clock.At(c.quitRoundAt, [&] { line.Feed("q"); });
  if (c.dropAt > c.quitRoundAt + 5000 && c.quitRoundAt > 0) {
    clock.At(c.quitRoundAt + 3000, [&] { line.Feed("\r"); });  // past the result
  }
  clock.At(c.dropAt, [&] { line.DropCarrier(); });
  const std::string reason = RunToEnd();
  EXPECT_EQ(reason, "carrier lost");
  ASSERT_EQ(StoredRecords().size(), 83u);
  EXPECT_EQ(static_cast<std::uint8_t>(StoredRecords()[62]), c.savedCount);
}

INSTANTIATE_TEST_SUITE_P(Moments, MainMenuHangUpTest,
                         ::testing::Values(HangUp{"DuringTheRound", "\rn", 0, 2000, 1},
                                           HangUp{"AtTheResult", "\rn", 2000, 5000, 1},
                                           // without a round a hang-up is no quit through the menu
                                           HangUp{"AtTheMenu", "\r", 0, 2000, 0},
                                           // the round was saved already; nothing more is counted
                                           HangUp{"AtTheMenuAfterARound", "\rn", 2000, 9000, 1}),
                         [](const auto& info) { return std::string(info.param.what); });

// The best score stored in a one-record DEZADU.DAT.
std::int32_t StoredBest(const std::string& records) {
  std::uint32_t best = 0;
  for (int i = 3; i >= 0; --i) best = (best << 8) | static_cast<std::uint8_t>(records[64 + i]);
  return static_cast<std::int32_t>(best);
}

// A round of jumps and snaps that the door cuts off keeps its score so far:
// the score line's in the middle of the round, the result screen's after it.
TEST_F(MainMenuTest, ARoundCutOffByTheDoorIsSavedWithItsScoreSoFar) {
  const struct {
    const char* what;
    std::int64_t quitRoundAt;  // 0: the carrier goes during the round
  } cases[] = {{"during the round", 0}, {"at the result", 20000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh clock, line and session for each case.
    ShellFixture::TearDown();
    clock = FakeClock();
    line = LoopbackLine();
    ShellFixture::SetUp();
    Store("");
    line.Feed("\rn");
    // A jump every half second and a snap 160 ms into it.
    for (std::int64_t at = 1000; at < 19000; at += 500) {
      clock.At(at, [&] { line.Feed("\x1b[C"); });
      clock.At(at + 160, [&] { line.Feed(" "); });
    }
    std::string shownScore;
    if (c.quitRoundAt > 0) {
      clock.At(c.quitRoundAt, [&] { line.Feed("q"); });
      clock.At(c.quitRoundAt + 1000, [&] { shownScore = TextAt(38, 14, 6); });
    } else {
      clock.At(20000, [&] { shownScore = TextAt(7, 1, 6); });
    }
    clock.At(21500, [&] { line.DropCarrier(); });
    const std::string reason = RunToEnd();
    EXPECT_EQ(reason, "carrier lost");
    ASSERT_EQ(StoredRecords().size(), 83u);
    EXPECT_EQ(static_cast<std::uint8_t>(StoredRecords()[62]), 1u);
    const std::int32_t best = StoredBest(StoredRecords());
    EXPECT_GT(best, 0) << "the jumps and snaps caught nothing";
    EXPECT_EQ(std::to_string(best), shownScore.substr(0, shownScore.find(' ')));
  }
}

}  // namespace

namespace {

// A caller who walks away at the time's-up message is ended by the door's
// idle check; like the round's own idle time-out, that saves nothing.
TEST_F(MainMenuTest, AnIdleTimeOutAfterARoundSavesNothing) {
  Store("");
  line.Feed("\rn");
  const std::string reason = RunToEnd();
  EXPECT_EQ(reason, "idle time-out");
  ASSERT_EQ(StoredRecords().size(), 83u);
  EXPECT_EQ(static_cast<std::uint8_t>(StoredRecords()[62]), 0u);
}

}  // namespace

namespace {

// The sysop ejects the caller in the middle of a round: the round is saved
// and the caller's cursor, hidden for the round, is shown again on the way
// back to the BBS.
TEST_F(MainMenuTest, AnEjectDuringARoundShowsTheCallersCursorAgain) {
  Store("");
  line.Feed("\rn");
  clock.At(3000, [] { LocalKeyboardFeed(std::string("\0\x44", 2)); });  // F10
  const std::string reason = RunToEnd();
  EXPECT_EQ(reason, "sysop eject");
  const std::string sent = line.TakeSent();
  const std::size_t hidden = sent.rfind("\x1b[?25l");
  const std::size_t farewell = sent.find("The SYSOP has terminated the game");
  ASSERT_NE(hidden, std::string::npos);
  ASSERT_NE(farewell, std::string::npos);
  EXPECT_NE(sent.find("\x1b[?25h", farewell), std::string::npos);
  ASSERT_EQ(StoredRecords().size(), 83u);
  EXPECT_EQ(static_cast<std::uint8_t>(StoredRecords()[62]), 1u);
}

}  // namespace
