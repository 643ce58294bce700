// The door log's text: CP437 pieces and file names as UTF-8, every control
// byte escaped, so that the log can be read on any terminal without obeying
// it; and error lines that reach the system log as well, with or without a
// LOGFILE, while every other line stays in the door log.
#include "door/record/door_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "door/record/door_session.h"
#include "platform/clock.h"
#include "platform/fake_clock.h"
#include "tests/support/system_log_socket.h"
#include "tests/support/temp_dir.h"

namespace {

struct TextCase {
  const char* what;
  std::string in;
  std::string logged;
};

const TextCase cp437Cases[] = {
    {"the door's own words", "session start: drop file DOOR.SYS",
     "session start: drop file DOOR.SYS"},
    {"a backslash doubled", "C:\\FEN", "C:\\\\FEN"},
    {"CSI, BEL, DEL and NUL escaped", std::string("\x1b[2J\x07\x7f\0!", 8),
     "\\x1b[2J\\x07\\x7f\\x00!"},
    {"OSC and DCS escaped", "\x1b]0;PWNED\x07\x1bP1$q\x1b\\",
     "\\x1b]0;PWNED\\x07\\x1bP1$q\\x1b\\\\"},
    // 0x89 is e with diaeresis, 0x9B the cent sign (not an 8-bit CSI), 0xC4
    // a box rule, 0xFF the no-break space.
    {"CP437 letters and box pieces as their characters", "ZO\x89 \x9b \xc4\xff",
     "ZO\xc3\xab \xc2\xa2 \xe2\x94\x80\xc2\xa0"},
};

const TextCase fileNameCases[] = {
    {"ASCII as it is", "FENNET-002-0000000005.fen", "FENNET-002-0000000005.fen"},
    {"UTF-8 letters and a frog stay", "caf\xc3\xa9-\xf0\x9f\x90\xb8.fen",
     "caf\xc3\xa9-\xf0\x9f\x90\xb8.fen"},
    {"the first character past the C1 controls stays", "\xc2\xa0.fen", "\xc2\xa0.fen"},
    {"control bytes and a backslash", "a\x1b[2J\\\x7f.fen", "a\\x1b[2J\\\\\\x7f.fen"},
    {"an 8-bit CSI, OSC and DCS",
     "\x9b"
     "2J\x9d"
     "0;x\x90q",
     "\\x9b2J\\x9d0;x\\x90q"},
    {"a C1 control written as UTF-8",
     "\xc2\x9b"
     "2J",
     "\\xc2\\x9b2J"},
    {"a Latin-1 byte that is no UTF-8", "caf\xe9", "caf\\xe9"},
    {"an overlong slash", "\xc0\xaf", "\\xc0\\xaf"},
    {"a surrogate", "\xed\xa0\x80", "\\xed\\xa0\\x80"},
    {"a character cut short", "\xe2\x94", "\\xe2\\x94"},
    {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
};

TEST(LogText, Cp437TextIsUtf8WithControlBytesEscaped) {
  for (const TextCase& c : cp437Cases) {
    EXPECT_EQ(LogText(c.in).Utf8(), c.logged) << c.what;
    EXPECT_EQ(EscapedForLog(c.in), c.logged) << c.what;
  }
}

TEST(LogText, FileNamesKeepTheirUtf8AndEscapeTheRest) {
  for (const TextCase& c : fileNameCases) {
    EXPECT_EQ(LogFileName(c.in).Utf8(), c.logged) << c.what;
  }
  // Pieces of both kinds in one line, each converted as what it is.
  EXPECT_EQ(("skipped " + LogFileName("\xc3\xa9\x9b") + ": " + "\x89").Utf8(),
            "skipped \xc3\xa9\\x9b: \xc3\xab");
}

class DoorLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    UseClock(&clock);
    session.nodeNumber = 3;
    session.callerFirstName = "ZO\x89";
    session.callerLastName = "REED";
    WritableSession() = session;
    ASSERT_TRUE(systemLog.Bound());
  }
  void TearDown() override {
    UseClock(nullptr);
    WritableSession() = DoorSession{};
  }
  DoorSession session;
  FakeClock clock;
  TempDir dir;
  CaughtSystemLog systemLog{dir.File("log.sock")};
};

TEST_F(DoorLogTest, AnErrorLineGoesToBothLogsAndAnEventToTheDoorLogAlone) {
  session.configuration.logFilePath = dir.File("door.log");
  WritableSession() = session;
  LogEvent("session start: drop file DOOR.SYS");
  LogError("error: Cannot load DOOR.SYS: " + LogFileName("/bbs/\x9b/DOOR.SYS"));
  EXPECT_EQ(dir.Read("door.log"),
            "1996-03-07 12:00:00 node 3 ZO\xc3\xab REED: session start: drop file DOOR.SYS\n"
            "1996-03-07 12:00:00 node 3 ZO\xc3\xab REED: error: Cannot load DOOR.SYS: "
            "/bbs/\\x9b/DOOR.SYS\n");
  const std::vector<std::string> lines = systemLog.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 4), "<11>");
  EXPECT_EQ(AfterSystemLogStamp(lines[0]),
            "thefen[" + std::to_string(getpid()) +
                "]: node 3 ZO\xc3\xab REED: error: Cannot load DOOR.SYS: "
                "/bbs/\\x9b/DOOR.SYS");
}

// Without a LOGFILE (an unreadable configuration, a drop-file error before
// it is known) the system log still has the error, and nothing else.
TEST_F(DoorLogTest, WithoutALogFileTheSystemLogStillHasTheError) {
  session.callerFirstName = "";
  session.callerLastName = "";
  WritableSession() = session;
  LogEvent("session start: drop file DOOR.SYS");
  LogError("error: Configuration file, DEZADU.CTL, cannot be read!");
  const std::vector<std::string> lines = systemLog.Lines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(
      AfterSystemLogStamp(lines[0]),
      "thefen[" + std::to_string(getpid()) +
          "]: node 3 (no caller yet): error: Configuration file, DEZADU.CTL, cannot be read!");
}

}  // namespace
