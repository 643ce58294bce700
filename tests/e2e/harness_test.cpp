// The harness's own pieces against the simulator's stand-in door: a program
// on a pty, a telnet caller through tools/bbs-sim, and tmux. The door's tests
// rest on these, so a fault here is found here rather than as a door fault.
#include "tests/e2e/harness.h"

#include <gtest/gtest.h>

#include "tests/e2e/bbs_sim_driver.h"
#include "tests/e2e/telnet_client.h"
#include "tests/e2e/tmux_driver.h"
#include "tests/support/temp_dir.h"

namespace {

std::string StandIn() {
  return FenSourceDir() + "/tests/e2e/stand_in_door.py";
}

TEST(Harness, ProgramOnAPtyIsReadAndItsExitCodeTaken) {
  TempDir dir;
  LaunchSpec launch;
  launch.program = StandIn();
  launch.workdir = dir.Path();
  launch.env = {"PYTHONDONTWRITEBYTECODE=1"};
  PtyDoor door(launch, 24, false);
  ASSERT_TRUE(door.WaitForText("READY")) << door.ScreenText();
  // forkpty leaves the line cooked, with the window size given.
  EXPECT_TRUE(door.HasText("tty=echo=1 icanon=1 rows=24 cols=80")) << door.ScreenText();
  EXPECT_TRUE(door.HasText("CWD=" + dir.Path()));
  door.Send("x");
  EXPECT_EQ(door.WaitExit(5000), 3);
  EXPECT_TRUE(door.WaitForClose(2000));
}

TEST(Harness, TelnetCallerNegotiatesAndSendsDataAsTelnetWants) {
  TempDir dir;
  BbsSim sim({"--drop", "doorsys", "--door", StandIn(), "--door-dir", dir.Path(), "--workdir",
              dir.Path(), "--args", "/P{dropdir}"});
  ASSERT_NE(sim.Port(), 0) << sim.Diagnostics();
  TelnetClient caller(sim.Port());
  ASSERT_TRUE(caller.Connected());
  ASSERT_TRUE(caller.WaitForText("READY")) << caller.ScreenText();
  const auto& offers = caller.Negotiation();
  ASSERT_GE(offers.size(), 2u);
  EXPECT_EQ(offers[0], std::make_pair(telnet::will, telnet::echo));
  EXPECT_EQ(offers[1], std::make_pair(telnet::will, telnet::sga));
  // 0xFF goes doubled and arrives once; CR NUL and CR LF arrive as CR.
  caller.Send("\xff");
  ASSERT_TRUE(caller.WaitForText("GOT ff")) << caller.ScreenText();
  caller.SetEnter(EnterStyle::crLf);
  caller.Enter();
  ASSERT_TRUE(caller.WaitForText("GOT 0d")) << caller.ScreenText();
  caller.SetEnter(EnterStyle::crNul);
  caller.Enter();
  caller.Send("q");
  ASSERT_TRUE(caller.WaitForClose(5000));
  EXPECT_EQ(caller.Received().find("GOT 0d0a"), std::string::npos);
  EXPECT_EQ(caller.Received().find("GOT 0d00"), std::string::npos);
  EXPECT_EQ(sim.NextCallLine(), "node 1 drop " + dir.Path() + "/node1/DOOR.SYS exit 0");
}

// The caller's terminal answers a cursor-position request on the line at
// once, and where the cursor stands after a two-byte UTF-8 letter depends on
// how it reads the bytes: one column as UTF-8, two as CP437 (each byte a
// glyph). Told not to answer, it keeps the answer until it is sent.
TEST(Harness, TheCallersTerminalAnswersTheCursorPositionAsItReadsTheBytes) {
  TempDir dir;
  LaunchSpec launch;
  launch.program = StandIn();
  launch.workdir = dir.Path();
  launch.env = {"PYTHONDONTWRITEBYTECODE=1"};
  const struct {
    const char* what;
    bool utf8;
    const char* answered;  // the stand-in's echo of the answer
  } cases[] = {
      {"read as UTF-8", true, "GOT 1b5b313b3252"},   // ESC [ 1 ; 2 R
      {"read as CP437", false, "GOT 1b5b313b3352"},  // ESC [ 1 ; 3 R
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PtyDoor door(launch, 25, c.utf8);
    ASSERT_TRUE(door.WaitForText("READY")) << door.ScreenText();
    door.Send("p");
    EXPECT_TRUE(door.WaitForText(c.answered, 5000)) << door.ScreenText();
    door.SetAnswering(false);
    door.ClearReceived();
    door.Send("p");
    door.Drain(300);
    EXPECT_EQ(door.Received().find("GOT 1b5b"), std::string::npos) << door.Received();
    door.SendAnswers();
    EXPECT_TRUE(
        door.WaitUntil([&] { return door.Received().find(c.answered) != std::string::npos; }, 5000))
        << door.Received();
    door.Send("q");
    EXPECT_EQ(door.WaitExit(5000), 0);
  }
}

// tmux answers the request itself, reading the pane's bytes as UTF-8.
TEST(Harness, TmuxAnswersTheCursorPositionReadingUtf8) {
  TempDir dir;
  TmuxDriver tmux(25, 80);
  ASSERT_TRUE(tmux.StartReporting({StandIn()}, dir.Path(),
                                  {"PYTHONDONTWRITEBYTECODE=1", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"}));
  ASSERT_TRUE(tmux.WaitForText("READY")) << tmux.ScreenText();
  tmux.Type("p");
  EXPECT_TRUE(tmux.WaitForText("GOT 1b5b313b3252", 5000)) << tmux.ScreenText();
  tmux.Type("q");
  EXPECT_TRUE(tmux.WaitForExitReport(5000)) << tmux.ScreenText();
}

TEST(Harness, TmuxRunsAProgramAndReportsHowItLeftTheTerminal) {
  TempDir dir;
  TmuxDriver tmux(25, 80);
  // The program reads two keys in raw mode and leaves the terminal so.
  ASSERT_TRUE(tmux.StartReporting(
      {"/bin/sh", "-c",
       "printf '\\033[1;33mYELLOW\\033[0m\\n'; stty raw -echo; head -c 2 >/dev/null; exit 7"},
      dir.Path()));
  ASSERT_TRUE(tmux.WaitForText("YELLOW")) << tmux.ScreenText();
  CallerScreen screen(25, 80);
  tmux.ReadInto(screen);
  EXPECT_EQ(screen.Cell(1, 1).character, U'Y');
  EXPECT_EQ(screen.Cell(1, 1).fore, 14);
  EXPECT_GT(tmux.ProgramPid(), 0);
  tmux.Type("go");
  const auto report = tmux.WaitForExitReport(5000);
  ASSERT_TRUE(report) << tmux.ScreenText();
  EXPECT_EQ(report->code, 7);
  EXPECT_FALSE(report->cooked);
  EXPECT_FALSE(report->echo);
  EXPECT_TRUE(tmux.HasText("YELLOW")) << tmux.ScreenText();
}

}  // namespace
