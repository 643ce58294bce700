// A recorded session: one scripted call, from the door's start-up to the
// shutdown screen, whose bytes to the caller and whose DEZADU.DAT afterwards
// must equal, byte for byte, the recordings in tests/fixtures/streams
// (scripted_session.bin and scripted_session.dat). It is the safety net for
// changes that must not change behaviour: moving modules, breaking include
// circles, naming constants.
//
// The call: a DOOR.SYS caller with STDIO in DEZADU.CTL, as a Linux package
// that runs doors on a pty starts it, here on the LoopbackLine; RunFen from
// the door's start-up on, with the fake clock at noon of a fixed day. The
// intro, the menu, the instructions, the high scores of a small DEZADU.DAT,
// a whole round with jumps, snaps and a left arrow at fixed fake times, the
// time's-up message, the result, and Q with the shutdown screen. The random
// generator's seed, the entry time and the saved date all come from the fake
// clock, so every run sends the same bytes.
//
// After an intended change of behaviour, record again:
//   FEN_RECORD_STREAMS=1 build/release/game/shell/fen_game_shell_tests
//       --gtest_filter='RecordedSession.*'
// (one command line)
// writes both files in the source tree and fails, saying that it recorded
// (a recording run is never a pass); then run the test without the variable,
// look at the difference and commit the new recordings with the change.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "door/record/door_log.h"
#include "door/session/command_line.h"
#include "door/session/startup.h"
#include "door/session/startup_test_state.h"
#include "door/terminal/multitasker.h"
#include "game/shell/main_menu.h"
#include "platform/local_presenter.h"
#include "serial/serial_port.h"
#include "tests/support/shell_fixture.h"

namespace {

// A byte stream made readable: printable ASCII as it is (a backslash
// doubled), CR and LF as \r and \n, everything else as \xHH.
std::string Escaped(std::string_view bytes) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      out += "\\\\";
    } else if (byte == '\r') {
      out += "\\r";
    } else if (byte == '\n') {
      out += "\\n";
    } else if (byte >= 0x20 && byte < 0x7F) {
      out += c;
    } else {
      out += "\\x";
      out += hex[byte >> 4];
      out += hex[byte & 0x0F];
    }
  }
  return out;
}

// Equal streams, or where and how they part: the lengths, the first offset
// that differs, and the bytes around it in both, escaped.
::testing::AssertionResult SameBytes(std::string_view what, std::string_view expected,
                                     std::string_view actual, std::size_t window = 64) {
  if (expected == actual) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  const std::size_t from = at > window ? at - window : 0;
  auto around = [&](std::string_view bytes) {
    if (from >= bytes.size()) return std::string("(ends before)");
    const std::string_view before = bytes.substr(from, at - from);
    const std::string_view after = at < bytes.size() ? bytes.substr(at, window) : "";
    return Escaped(before) + " >>>" + Escaped(after) + "<<<" +
           (at + window < bytes.size() ? " ..." : " (end)");
  };
  return ::testing::AssertionFailure()
         << what << " differ: recorded " << expected.size() << " bytes, now " << actual.size()
         << " bytes; first difference at offset " << at << " (bytes " << from << " on shown)\n"
         << "  recorded: " << around(expected) << "\n"
         << "  now:      " << around(actual);
}

std::filesystem::path StreamFixture(std::string_view name) {
  return std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
         "tests/fixtures/streams" / name;
}

bool ReadFile(const std::filesystem::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

bool Recording() {
  const char* value = std::getenv("FEN_RECORD_STREAMS");
  return value != nullptr && std::string_view(value) == "1";
}

// Compares bytes with a stored recording, or stores them when recording.
void MatchesRecording(std::string_view name, const std::string& bytes) {
  const std::filesystem::path path = StreamFixture(name);
  if (Recording()) {
    WriteFile(path, bytes);
    ADD_FAILURE() << "recorded " << bytes.size() << " bytes to " << path
                  << " (FEN_RECORD_STREAMS=1); run again without it to compare";
    return;
  }
  std::string recorded;
  ASSERT_TRUE(ReadFile(path, recorded))
      << "no recording " << path << "; record it with FEN_RECORD_STREAMS=1";
  EXPECT_TRUE(SameBytes(name, recorded, bytes));
}

// A DOOR.SYS of 20 lines as a DOS BBS writes it: the caller on COM1 at
// 38400, 45 minutes left, ANSI graphics.
std::string DoorSys() {
  const char* lines[] = {"COM1:",
                         "38400",
                         "8",
                         "1",
                         "38400",
                         "Y",
                         "N",
                         "Y",
                         "Y",
                         "WREN HALLOWAY",
                         "Reedsville",
                         "503 555-0100",
                         "503 555-0101",
                         "SECRET",
                         "30",
                         "12",
                         "03/06/96",
                         "5160",
                         "45",
                         "GR"};
  std::string text;
  for (const char* l : lines) text += std::string(l) + "\r\n";
  return text;
}

class RecordedSession : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    PrepareStartupRun();
  }
  void TearDown() override {
    EndStartupRun();
    ShellFixture::TearDown();
  }

  // At fake time ms the screen must show marker on row y; then the caller
  // types keys. A key that came early or late would show as a missing
  // marker here, before the streams are compared.
  void Step(std::int64_t ms, const char* screen, int y, std::string_view marker, std::string keys) {
    clock.At(ms, [this, screen, y, marker, keys] {
      stepsReached.push_back(screen);
      EXPECT_NE(ConsoleRowText(y).find(marker), std::string::npos)
          << screen << ": row " << y << " reads " << ConsoleRowText(y);
      line.Feed(keys);
    });
  }

  std::vector<std::string> stepsReached;
};

TEST(RecordedSessionDiff, AMismatchNamesItsOffsetLengthsAndBytesEscaped) {
  const ::testing::AssertionResult middle =
      SameBytes("streams", "ab\x1b[1;33mC\r\n", "ab\x1b[1;34mC\r\n", 6);
  ASSERT_FALSE(middle);
  const std::string message = middle.message();
  EXPECT_NE(message.find("recorded 12 bytes, now 12 bytes"), std::string::npos) << message;
  EXPECT_NE(message.find("offset 7"), std::string::npos) << message;
  EXPECT_NE(message.find("recorded: b\\x1B[1;3 >>>3mC\\r\\n<<< (end)"), std::string::npos)
      << message;
  EXPECT_NE(message.find("now:      b\\x1B[1;3 >>>4mC\\r\\n<<< (end)"), std::string::npos)
      << message;

  // One stream a prefix of the other: the difference is where the shorter ends.
  const ::testing::AssertionResult shorter = SameBytes("streams", "abc\\\xDB", "abc", 8);
  ASSERT_FALSE(shorter);
  const std::string cut = shorter.message();
  EXPECT_NE(cut.find("recorded 5 bytes, now 3 bytes"), std::string::npos) << cut;
  EXPECT_NE(cut.find("offset 3"), std::string::npos) << cut;
  EXPECT_NE(cut.find("recorded: abc >>>\\\\\\xDB<<< (end)"), std::string::npos) << cut;
  EXPECT_NE(cut.find("now:      abc >>><<< (end)"), std::string::npos) << cut;

  EXPECT_TRUE(SameBytes("streams", std::string("a\0b", 3), std::string("a\0b", 3)));
}

TEST_F(RecordedSession, TheCallersBytesAndTheSavedRecordsAreAsRecorded) {
  // Four players, the caller among them with a best score of 1, which the round beats (the
  // new best is dated by the fake clock).
  Store(RecordBytes("ADA", "BARROW", 12, 50, "01-05-1996") +
        RecordBytes("HERON", "VALE", 4, 31, "02-14-1996") +
        RecordBytes("WREN", "HALLOWAY", 2, 1, "02-29-1996") +
        RecordBytes("REED", "WARBLER", 7, 22, "12-24-1995"));
  dir.Write("DEZADU.CTL", "BBSTYPE DOORSYS\r\nSTDIO\r\n");
  std::filesystem::create_directories(dir.File("node1"));
  dir.Write("node1/DOOR.SYS", DoorSys());
  const CommandLine commandLine = ReadCommandLine({"/N1", "/P" + dir.File("node1")});

  Step(1000, "intro", 11, "P R E S E N T S", "\r");
  Step(2000, "menu", 23, "Your Choice:", "i");
  Step(3000, "instructions", 4, "GOAL:", "\r");
  Step(4000, "menu", 23, "Your Choice:", "h");
  Step(5000, "high scores", 1, "H I G H   S C O R E S", "\r");
  Step(6000, "menu", 23, "Your Choice:", "n");

  // The round's frames begin every 80 ms from 6000; each key comes in the
  // middle of a frame's wait. Snaps often, so that some bugs are eaten;
  // jumps with both letters and the left arrow (ESC [ D).
  const std::int64_t roundStart = 6000;
  auto inFrame = [&](int frame) { return roundStart + 80LL * frame + 40; };
  for (int frame = 20; frame < 770; frame += 9) {
    clock.At(inFrame(frame), [this] { line.Feed(" "); });
  }
  const struct {
    int frame;
    const char* key;
  } jumps[] = {{45, "\x1b[D"},  {130, "d"}, {250, "a"},
               {330, "\x1b[D"}, {470, "D"}, {600, "\x1b[D"}};
  for (const auto& jump : jumps) {
    clock.At(inFrame(jump.frame), [this, key = jump.key] { line.Feed(key); });
  }
  // 60 seconds of 13 frames end at 6000 + 780 x 80 = 68400.
  Step(69000, "time's up", 23, "Time's up!", "\r");
  Step(71000, "result", 10, "T H E   F E N", "\r");
  Step(73000, "menu", 23, "Your Choice:", "q");
  Step(74000, "shutdown", 3, "Shutting Down Game Play", "\r");

  // The session as the program's entry runs it: to its end, then the shutdown.
  DoorSink sink;
  const std::optional<SessionEnd> end =
      EndOf([&] { RunSession(commandLine, DetectMultitasker(), sink); });
  ASSERT_TRUE(end);
  EXPECT_EQ(end->exitCode, 0);
  EXPECT_EQ(EndReasonText(*end), "quit");
  EXPECT_EQ(FinishSession(*end), 0);
  EXPECT_EQ(stepsReached.size(), 10u) << "the script stopped early";
  EXPECT_FALSE(Session().localMode);
  EXPECT_EQ(Session().callerFirstName.Str(), "WREN");
  EXPECT_EQ(Session().programName, "The Fen v1.0") << "the game's name on the status line";

  MatchesRecording("scripted_session.bin", line.sent);
  MatchesRecording("scripted_session.dat", StoredRecords());
}

}  // namespace
