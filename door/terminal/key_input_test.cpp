#include "door/terminal/key_input.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "door/record/door_session.h"
#include "door/terminal/terminal_fixture.h"
#include "platform/ending_mask.h"
#include "platform/local_keyboard.h"
#include "platform/program_end.h"
#include "tests/support/forked_child.h"

namespace {

using KeyInputTest = TerminalFixture;

std::string ReadKeys(OutputSink& out, KeyLoop& loop, std::size_t n) {
  std::string read;
  while (read.size() < n) read += static_cast<char>(ReadKey(out, loop, Session()));
  return read;
}

struct KeyCase {
  std::string fromCaller;
  std::string fromKeyboard;
  std::string keys;  // what ReadKey returns, in order
  const char* probe;
};

// Every row ends with what was fed consumed; rows whose bytes yield no key
// end with a "q" to show that reading went on past them.
const KeyCase keyCases[] = {
    {"\x1b[A", "", "\x18", "caller up arrow"},
    {"\x1b[B", "", "\x19", "caller down arrow"},
    {"\x1b[C", "", "\x1a", "caller right arrow"},
    {"\x1b[D", "", "\x1c", "caller left arrow"},
    {"\x1b[Zq", "", "q", "unknown sequence yields nothing"},
    {"\x1bx", "", "\x1bx", "ESC then x: ESC, then x held back"},
    {"\x1b", "", "\x1b", "a lone ESC"},
    {std::string("\0q", 2), "", "q", "a byte 0 from the caller is ignored"},
    {"\x01q", "", "q", "Ctrl-A is dropped"},
    {"\x0eq", "", "q", "Ctrl-N is dropped"},
    {"\r\b", "", "\r\b", "control keys pass"},
    {"", ExtendedKey(72), "\x18", "local up arrow"},
    {"", ExtendedKey(80), "\x19", "local down arrow"},
    {"", ExtendedKey(77), "\x1a", "local right arrow"},
    {"", ExtendedKey(75), "\x1c", "local left arrow"},
    {"", ExtendedKey(71) + "q", "q", "other extended keys are dropped"},
    {"", FunctionKey(3) + "q", "q", "F3 does nothing"},
    {"", "\x01\x0eq", "q", "local Ctrl-A and Ctrl-N are dropped"},
    {"", "a\x1b", "a\x1b", "ordinary local keys and ESC"},
    {"ab", "", "ab", "caller bytes in order"},
};

TEST_F(KeyInputTest, DecodesKeysFromBothSides) {
  for (const KeyCase& c : keyCases) {
    SCOPED_TRACE(c.probe);
    line.Feed(c.fromCaller);
    LocalKeyboardFeed(c.fromKeyboard);
    EXPECT_EQ(ReadKeys(out, keys, c.keys.size()), c.keys);
    EXPECT_TRUE(line.input.empty());
    EXPECT_FALSE(LocalCodeQueued());
    EXPECT_FALSE(KeyWaiting(keys, Session())) << "nothing held back";
  }
}

TEST_F(KeyInputTest, ByteAfterEscIsHeldAndReturnedWithoutWaiting) {
  line.Feed("\x1bx");
  EXPECT_EQ(ReadKey(out, keys, Session()), 27);
  EXPECT_TRUE(line.input.empty());
  EXPECT_TRUE(KeyWaiting(keys, Session())) << "x is held by the key loop";
  // Nothing is waiting, yet the held byte comes back at once.
  const auto before = clock.Elapsed();
  EXPECT_EQ(ReadKey(out, keys, Session()), 'x');
  EXPECT_EQ(clock.Elapsed(), before);
  EXPECT_FALSE(KeyWaiting(keys, Session()));
}

TEST_F(KeyInputTest, ArrowSequenceSplitAfterEscGivesThreeKeys) {
  line.Feed("\x1b");
  clock.At(500, [this] { line.Feed("[A"); });
  EXPECT_EQ(ReadKeys(out, keys, 3), "\x1b[A");
}

TEST_F(KeyInputTest, WaitsForTheNextKeyWithoutSpinning) {
  clock.At(2500, [this] { line.Feed("k"); });
  EXPECT_EQ(ReadKey(out, keys, Session()), 'k');
  EXPECT_EQ(clock.Elapsed(), 2500);
  EXPECT_TRUE(Session().lastKeyRemote);
  clock.At(4000, [] { LocalKeyboardFeed("L"); });
  EXPECT_EQ(ReadKey(out, keys, Session()), 'L');
  EXPECT_EQ(clock.Elapsed(), 4000);
  EXPECT_FALSE(Session().lastKeyRemote);
}

TEST_F(KeyInputTest, KeysArrivingTogetherFromBothSidesAreBothRead) {
  line.Feed("r");
  LocalKeyboardFeed("l");
  EXPECT_EQ(ReadKey(out, keys, Session()), 'r');
  EXPECT_TRUE(Session().lastKeyRemote);
  EXPECT_EQ(ReadKey(out, keys, Session()), 'l');
  EXPECT_FALSE(Session().lastKeyRemote);
}

TEST_F(KeyInputTest, KeyWaitingNamesTheSide) {
  EXPECT_FALSE(KeyWaiting(keys, Session()));
  LocalKeyboardFeed("a");
  EXPECT_TRUE(KeyWaiting(keys, Session()));
  EXPECT_FALSE(Session().lastKeyRemote);
  line.Feed("b");
  EXPECT_TRUE(KeyWaiting(keys, Session()));
  EXPECT_TRUE(Session().lastKeyRemote);
}

TEST_F(KeyInputTest, LocalModeNeverAsksTheLine) {
  ChangeSession([&](DoorSession& s) { s.localMode = true; });
  line.Feed("x");
  line.DropCarrier();
  clock.At(1500, [] { LocalKeyboardFeed("a"); });
  EXPECT_EQ(ReadKey(out, keys, Session()), 'a');
  EXPECT_EQ(line.input.size(), 1u);
  EXPECT_FALSE(Session().lastKeyRemote);
}

TEST_F(KeyInputTest, SysopTimeKeysNeverReachTheGame) {
  LocalKeyboardFeed(FunctionKey(7));
  clock.At(3000, [] { LocalKeyboardFeed("g"); });
  EXPECT_EQ(ReadKey(out, keys, Session()), 'g');
  EXPECT_EQ(Session().timeAdjust, 5);
  EXPECT_EQ(clock.Elapsed(), 3000) << "the poll phase waited for the next key";
}

// A reader that must never wait (a round's frame) bounds the caller's
// bytes: past the bound the caller's side is not seen, a key read returns no
// key at once instead of waiting for more, the local keyboard still counts,
// and lifting the bound drops what the caller sent beyond it.
TEST_F(KeyInputTest, ABoundOnTheCallersInputReadsNoFurtherAndNeverWaits) {
  LimitCallerInput(keys, 5);
  line.Feed("abcdefgh");
  LocalKeyboardFeed("L");
  std::string read;
  while (KeyWaiting(keys, Session())) read += static_cast<char>(ReadKey(out, keys, Session()));
  EXPECT_EQ(read, "abcdeL");
  EXPECT_EQ(ReadKey(out, keys, Session()), 0);  // nothing more within the bound, and no wait
  EXPECT_EQ(clock.Elapsed(), 0);
  EXPECT_EQ(line.input.size(), 3u);
  EndCallerInputLimit(keys, Session());
  EXPECT_TRUE(line.input.empty());
  EXPECT_EQ(line.inputDrops, 1);
  // Without the bound, keys are read and waited for as before.
  clock.At(1000, [this] { line.Feed("k"); });
  EXPECT_EQ(ReadKey(out, keys, Session()), 'k');
  EXPECT_EQ(clock.Elapsed(), 1000);

  // A bound not reached drops nothing.
  LimitCallerInput(keys, 5);
  line.Feed("xy");
  EXPECT_EQ(ReadKeys(out, keys, 2), "xy");
  EndCallerInputLimit(keys, Session());
  EXPECT_EQ(line.inputDrops, 1);
}

// A cursor-position probe: its reply never reaches the game as keys, and the
// keys typed around it keep their order; one that comes to a key read is
// dropped there; without the asking, the same bytes are keys as always.
TEST_F(KeyInputTest, ACursorReportAskedForIsTakenApartFromTheKeysAroundIt) {
  int row = 0;
  int column = 0;
  WantCursorReports(keys, true);
  line.Feed("a\x1b[12;40Rb\x1b");
  EXPECT_TRUE(TakeCursorReport(keys, Session(), row, column));
  EXPECT_EQ(row, 12);
  EXPECT_EQ(column, 40);
  EXPECT_FALSE(TakeCursorReport(keys, Session(), row, column));
  WantCursorReports(keys, false);  // the ESC held for a report is a key now
  EXPECT_EQ(ReadKeys(out, keys, 3), "ab\x1b");

  WantCursorReports(keys, true);
  line.Feed("\x1b[3;4Rz");
  EXPECT_EQ(ReadKey(out, keys, Session()), 'z');
  WantCursorReports(keys, false);
  EXPECT_FALSE(TakeCursorReport(keys, Session(), row, column));

  line.Feed("\x1b[3;4Rz");
  EXPECT_EQ(ReadKeys(out, keys, 4), ";4Rz");
}

// What a loop has read and decoded is its own: keys queued while a report
// was wanted (start-up's probe) wait in that loop for its next read, and a
// fresh loop starts with none of them.
TEST_F(KeyInputTest, KeysQueuedInALoopWaitThereAlone) {
  int row = 0;
  int column = 0;
  WantCursorReports(keys, true);
  line.Feed("h\x1b[1;3R\r");
  ASSERT_TRUE(TakeCursorReport(keys, Session(), row, column));
  WantCursorReports(keys, false);
  KeyLoop fresh;
  EXPECT_FALSE(KeyWaiting(fresh, Session()));
  line.Feed("y");
  EXPECT_FALSE(TakeCursorReport(fresh, Session(), row, column));
  EXPECT_EQ(ReadKey(out, fresh, Session()), 'y');
  EXPECT_EQ(ReadKeys(out, keys, 2), "h\r");
  EXPECT_FALSE(KeyWaiting(keys, Session()));
}

// The sysop's chat, opened in a round's bounded read, reads its keys past
// the bound and gives the bound back when it closes.
TEST_F(KeyInputTest, AChatOpenedInABoundedReadReadsPastTheBound) {
  LimitCallerInput(keys, 1);
  LocalKeyboardFeed(FunctionKey(2));
  clock.At(50, [this] { line.Feed("hello"); });
  clock.At(100, [] { LocalKeyboardFeed("\x1b"); });
  ASSERT_TRUE(KeyWaiting(keys, Session()));
  EXPECT_EQ(ReadKey(out, keys, Session()), keyCode::afterChat);
  EXPECT_NE(line.sent.find("hello"), std::string::npos) << "the caller's words in the chat";
  line.Feed("xy");
  EXPECT_EQ(ReadKey(out, keys, Session()), 'x');
  EXPECT_FALSE(KeyWaiting(keys, Session())) << "the bound holds again";
  EndCallerInputLimit(keys, Session());
}

// Keys typed ahead are read without a wait; a termination received
// meanwhile still ends the program at the next key, not after the last.
TEST_F(KeyInputTest, ATerminationEndsTheReadOfKeysTypedAhead) {
  InstallSignalHandlers();
  line.Feed(std::string(1000, 'x'));
  EXPECT_EQ(ReadKey(out, keys, Session()), 'x');
  raise(SIGTERM);
  EXPECT_EQ(ExitCodeOf([this] {
              for (;;) ReadKey(out, keys, Session());
            }),
            0);
  EXPECT_EQ(line.input.size(), 999u);
  for (const int signalNumber : EndingSignals()) signal(signalNumber, SIG_DFL);

  // The same while the ending signals are held, as in a session: no wait
  // lets the signal in, the key read takes it in itself. (In a child: the
  // signals stay held for the rest of a process.)
  EXPECT_EQ(RunInChild([this] {
              InstallSignalHandlers();
              HoldEndingSignals();
              line.input.clear();
              keys = KeyLoop{};
              ResetProgramEnd();
              line.Feed(std::string(1000, 'y'));
              if (ReadKey(out, keys, Session()) != 'y') return 1;
              raise(SIGTERM);
              if (ExitCodeOf([this] {
                    for (;;) ReadKey(out, keys, Session());
                  }) != 0) {
                return 2;
              }
              return line.input.size() >= 990u ? 0 : 3;
            }),
            0);
}

}  // namespace
