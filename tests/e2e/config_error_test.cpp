// A configuration file with an invalid line, as the sysop meets it: the
// door on a pty of its own. Where that terminal is the sysop's, the framed
// error is drawn on it with its four bells; where the file may put the
// caller on it (STDIO, FOSSIL, XFOSSIL, DOOR32.SYS), nothing is written to
// it. Either way the door log names the line, wherever LOGFILE stands.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/support/door_files.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* logLine = "@LOG@";  // stands for the LOGFILE line

struct ErrorCase {
  const char* name;
  std::vector<std::string> lines;  // DEZADU.CTL
  std::vector<std::string> args;
  std::string logged;  // after "error: Invalid parameter: "
  bool shown;          // on the pty, the sysop's terminal
};

std::ostream& operator<<(std::ostream& out, const ErrorCase& c) {
  return out << c.name;
}

const ErrorCase errorCases[] = {
    {"LogBeforeTheBadLine",
     {logLine, "; which drop file", "BBSTYPE NOSUCH"},
     {},
     "line 3: BBSTYPE NOSUCH",
     true},
    {"LogAfterTheBadLine", {"STATUS MAYBE", logLine}, {}, "line 1: STATUS MAYBE", true},
    {"StdioInALocalLogonForcedBySwitch",
     {"STDIO", "STATUS MAYBE", logLine},
     {"/L"},
     "line 2: STATUS MAYBE",
     true},
    {"StdioAfterTheBadLine",
     {"BBSTYPE NOSUCH", "STDIO", logLine},
     {},
     "line 1: BBSTYPE NOSUCH",
     false},
    {"Fossil", {logLine, "FOSSIL", "STATUS MAYBE"}, {}, "line 3: STATUS MAYBE", false},
    {"Xfossil", {"XFOSSIL", "BBSTYPE NOSUCH", logLine}, {}, "line 2: BBSTYPE NOSUCH", false},
    {"Door32", {"BBSTYPE DOOR32", "STATUS MAYBE", logLine}, {}, "line 2: STATUS MAYBE", false},
};

class ConfigError : public ::testing::TestWithParam<ErrorCase> {
 protected:
  void TearDown() override { KillProcessesUnder(dir.Path()); }
  TempDir dir;
};

TEST_P(ConfigError, OnTheSysopsTerminalUnlessTheCallerMayBeOnItAndAlwaysInTheLog) {
  const ErrorCase& c = GetParam();
  const std::string log = dir.File("door.log");
  std::string text;
  for (const std::string& line : c.lines) {
    text += (line == logLine ? "LOGFILE " + log : line) + "\r\n";
  }
  dir.Write("DEZADU.CTL", text);
  LaunchSpec run = DoorLaunch(dir.Path(), c.args);
  run.env = {"TERM=xterm-256color"};
  PtyDoor door(run, 25, true);

  if (c.shown) {
    ASSERT_TRUE(door.WaitForText("ERROR: Invalid parameter", 5000)) << door.ScreenText();
    EXPECT_EQ(door.Screen().RowText(1).rfind("ERROR: Invalid parameter", 0), 0u)
        << door.ScreenText();
    // The door's own text only: the line is not shown.
    EXPECT_FALSE(door.HasText(c.logged)) << door.ScreenText();
  }
  EXPECT_EQ(door.WaitExit(8000), 0);
  door.Drain(300);
  if (c.shown) {
    const std::string& bytes = door.Received();
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\a'), 4);
  } else {
    EXPECT_EQ(door.Received(), "") << "the caller's line was written to";
  }

  const std::vector<std::string> logged = ReadLines(log);
  EXPECT_EQ(CountLinesWith(logged, "error: Invalid parameter: " + c.logged), 1)
      << text << "\n"
      << (logged.empty() ? "(no log)" : logged.front());
  EXPECT_EQ(CountLinesWith(logged, "session end: invalid configuration (exit code 0)"), 1);
}

INSTANTIATE_TEST_SUITE_P(Files, ConfigError, ::testing::ValuesIn(errorCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
