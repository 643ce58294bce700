// CHARSET AUTO as callers meet it: the door on a pty whose caller's terminal
// (libvterm) answers the cursor-position request reading UTF-8 or CP437, or
// answers late, in pieces, with garbage or not at all; and through bbs-sim,
// Debian's telnet in tmux (a real UTF-8 terminal, tmux answering the
// request), a CP437 terminal on the same path, and a UTF-8 terminal behind a
// BBS that converts the door's CP437 for it.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/bbs_sim_driver.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/remote_fixture.h"
#include "tests/e2e/session_steps.h"
#include "tests/e2e/telnet_client.h"

namespace {

// The menu's box corner and line, and o with diaeresis, as the caller reads
// them on either terminal when the door chose right.
constexpr const char* menuBox = "╔══════════════════════════════════╗";
constexpr const char* menuItem = "ö [N] New Game";
constexpr const char* cursorRequest = "\x1b[6n";

class AutoCharset : public RemoteSession {
 protected:
  void SetUp() override {
    Configure("BBSTYPE DOORSYS\r\nSTDIO\r\nCHARSET AUTO\r\n");
    WriteFileAt(DropDir() + "/DOOR.SYS", DoorSysText("COM1:", "Ivy Reed", 30));
  }
  std::unique_ptr<PtyDoor> StartDoor(bool utf8) {
    return std::make_unique<PtyDoor>(DoorLaunch(dir.Path(), {"/P" + DropDir()}), 25, utf8);
  }
  // The door log's session start line (empty while there is none).
  std::string StartLine() {
    for (const std::string& line : ReadLines(LogPath())) {
      if (line.find("session start: ") != std::string::npos) return line;
    }
    return "";
  }
  static bool MenuReadsRight(CallerEnd& caller) {
    return caller.HasText(menuBox) && caller.HasText(menuItem);
  }
  // Waits until the door has asked for the cursor's position.
  static bool WaitForRequest(CallerEnd& caller) {
    return caller.WaitUntil(
        [&] { return caller.Received().find(cursorRequest) != std::string::npos; }, 10000);
  }
};

// A terminal that answers at once: the menu's boxes read right whether it
// reads UTF-8 or CP437, and the door log says which the door chose.
TEST_F(AutoCharset, TheMenuReadsRightOnAUtf8AndOnACp437Terminal) {
  const struct {
    const char* what;
    bool utf8;
    const char* logged;
  } cases[] = {
      {"UTF-8", true, ", charset UTF-8 (probed)"},
      {"CP437", false, ", charset CP437 (probed)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(LogPath());
    auto door = StartDoor(c.utf8);
    CallerView view(*door);
    ASSERT_TRUE(PassIntroToMenu(view)) << door->ScreenText();
    EXPECT_TRUE(MenuReadsRight(*door)) << door->ScreenText();
    // The probe's letter is gone, and nothing of it reached the menu.
    EXPECT_EQ(door->Screen().RowText(1).find("é"), std::string::npos) << door->ScreenText();
    ASSERT_TRUE(QuitFromMenu(view)) << door->ScreenText();
    EXPECT_EQ(door->WaitExit(10000), 0);
    EXPECT_NE(StartLine().find(c.logged), std::string::npos) << StartLine();
  }
}

// A terminal that never answers: the title follows within 2 s, in CP437.
TEST_F(AutoCharset, NoAnswerGivesCp437WithinTwoSeconds) {
  const long long started = MonotonicMs();
  auto door = StartDoor(false);
  door->SetAnswering(false);
  CallerView view(*door);
  ASSERT_TRUE(door->WaitForText("P R E S E N T S", 2000)) << door->ScreenText();
  EXPECT_LT(MonotonicMs() - started, 2000);
  EXPECT_NE(door->Received().find(cursorRequest), std::string::npos);
  ASSERT_TRUE(PassIntroToMenu(view)) << door->ScreenText();
  door->Drain(200);
  EXPECT_TRUE(MenuReadsRight(*door)) << door->ScreenText();
  EXPECT_NE(door->Received().find("\xc9\xcd\xcd\xcd"), std::string::npos) << "CP437 bytes";
  ASSERT_TRUE(QuitFromMenu(view)) << door->ScreenText();
  EXPECT_EQ(door->WaitExit(10000), 0);
  EXPECT_NE(StartLine().find(", charset CP437 (no answer)"), std::string::npos) << StartLine();
}

// Answers the terminal did not make whole: a garbled one whose final byte is
// the menu's Q, an overlong one ending in Q, one cut off before its R, and a
// right one split across reads. Nothing of them reaches the menu as a key
// (a leaked Q would quit), and the split one still counts.
TEST_F(AutoCharset, AGarbledOrSplitAnswerNeverReachesTheMenu) {
  const struct {
    const char* what;
    std::vector<std::string> pieces;  // sent 150 ms apart
    const char* logged;
  } cases[] = {
      {"garbage",
       {"\x1b[1;2Q", "\x1b[1;" + std::string(20, '9') + "Q", "\x1b[1;2"},
       ", charset CP437 (no answer)"},
      {"split across reads", {"\x1b[1", ";", "2R"}, ", charset UTF-8 (probed)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(LogPath());
    auto door = StartDoor(true);
    door->SetAnswering(false);
    CallerView view(*door);
    ASSERT_TRUE(WaitForRequest(*door)) << door->ScreenText();
    for (const std::string& piece : c.pieces) {
      door->Send(piece);
      door->Drain(150);
    }
    ASSERT_TRUE(PassIntroToMenu(view)) << door->ScreenText();
    door->Drain(500);
    EXPECT_FALSE(door->HasText("Shutting Down")) << door->ScreenText();
    EXPECT_TRUE(door->HasText(menuPrompt)) << door->ScreenText();
    ASSERT_TRUE(QuitFromMenu(view)) << door->ScreenText();
    EXPECT_EQ(door->WaitExit(10000), 0);
    EXPECT_NE(StartLine().find(c.logged), std::string::npos) << StartLine();
  }
}

// A termination while the probe waits for an answer that never comes ends
// the door at once, long before the wait would have run out.
TEST_F(AutoCharset, ATerminationEndsTheProbesWaitAtOnce) {
  auto door = StartDoor(false);
  door->SetAnswering(false);
  ASSERT_TRUE(WaitForRequest(*door)) << door->ScreenText();
  const long long signalled = MonotonicMs();
  kill(door->Process().Pid(), SIGTERM);
  EXPECT_EQ(door->WaitExit(5000), 0);
  EXPECT_LT(MonotonicMs() - signalled, 1000);
  const auto lines = ReadLines(LogPath());
  EXPECT_EQ(CountLinesWith(lines, "session end: terminated by signal 15"), 1) << Joined(lines);
}

// Enter (for the intro) and H (the high scores) typed while the probe
// waits: once the terminal has answered they act, in order, with no more
// keys typed.
TEST_F(AutoCharset, KeysTypedDuringTheProbeActAfterIt) {
  auto door = StartDoor(true);
  door->SetAnswering(false);
  ASSERT_TRUE(WaitForRequest(*door)) << door->ScreenText();
  door->Send("\rh");
  door->Drain(100);
  door->SendAnswers();
  ASSERT_TRUE(door->WaitForText("H I G H   S C O R E S", 10000)) << door->ScreenText();
  door->SetAnswering(true);
  CallerView view(*door);
  view.Enter();
  ASSERT_TRUE(door->WaitForText(menuPrompt, 5000)) << door->ScreenText();
  ASSERT_TRUE(QuitFromMenu(view)) << door->ScreenText();
  EXPECT_EQ(door->WaitExit(10000), 0);
  EXPECT_NE(StartLine().find(", charset UTF-8 (probed)"), std::string::npos) << StartLine();
}

// Through bbs-sim, which passes the door's bytes through unchanged (as WWIV
// does) or converts its CP437 for the caller (as Synchronet and ENiGMA do).
class AutoCharsetThroughBbs : public AutoCharset {
 protected:
  std::unique_ptr<BbsSim> StartSim(const std::vector<std::string>& extra) {
    return StartDoorSysSim(dir.Path(), extra);
  }
};

// Debian's telnet in tmux: a real UTF-8 terminal, which answers the request
// itself. Passed through, the letter is one column and the door sends
// UTF-8; converted by the BBS, it is two CP437 letters, two columns, and
// the door sends CP437, which the BBS converts. Either way the menu reads
// right.
TEST_F(AutoCharsetThroughBbs, DebianTelnetInTmuxReadsRightPassedThroughOrConverted) {
  const struct {
    const char* what;
    std::vector<std::string> options;
    const char* logged;
  } cases[] = {
      {"passed through", {}, ", charset UTF-8 (probed)"},
      {"converted by the BBS", {"--convert"}, ", charset CP437 (probed)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(LogPath());
    auto sim = StartSim(c.options);
    ASSERT_NE(sim->Port(), 0) << sim->Diagnostics();
    TmuxDriver tmux;
    ASSERT_TRUE(tmux.StartReporting({"/usr/bin/telnet", "127.0.0.1", std::to_string(sim->Port())},
                                    dir.Path(), {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"}));
    TmuxView view(tmux);
    ASSERT_TRUE(PassIntroToMenu(view)) << tmux.ScreenText() << sim->Diagnostics();
    EXPECT_TRUE(tmux.HasText(menuBox)) << tmux.ScreenText();
    EXPECT_TRUE(tmux.HasText(menuItem)) << tmux.ScreenText();
    ASSERT_TRUE(QuitFromMenu(view)) << tmux.ScreenText();
    EXPECT_TRUE(tmux.WaitForText("Connection closed by foreign host.", 5000)) << tmux.ScreenText();
    EXPECT_EQ(sim->NextCallLine(), "node 1 drop " + dir.Path() + "/bbs/node1/DOOR.SYS exit 0");
    EXPECT_NE(StartLine().find(c.logged), std::string::npos) << StartLine();
  }
}

// The same path read as a BBS terminal reads it: a telnet client whose
// screen takes every byte as one CP437 glyph (tmux cannot stand for one: it
// reads its pane as UTF-8 in any locale). It answers two columns, and gets
// the exact CP437 bytes.
TEST_F(AutoCharsetThroughBbs, ACp437TerminalGetsCp437Bytes) {
  auto sim = StartSim({});
  ASSERT_NE(sim->Port(), 0) << sim->Diagnostics();
  TelnetClient caller(sim->Port());
  CallerView view(caller);
  ASSERT_TRUE(PassIntroToMenu(view)) << caller.ScreenText();
  caller.Drain(200);
  EXPECT_TRUE(MenuReadsRight(caller)) << caller.ScreenText();
  EXPECT_NE(caller.Received().find("\xc9\xcd\xcd\xcd"), std::string::npos);
  EXPECT_EQ(caller.Received().find("\xe2\x95\x94"), std::string::npos) << "UTF-8 sent";
  ASSERT_TRUE(QuitFromMenu(view));
  EXPECT_EQ(sim->NextCallLine(), "node 1 drop " + dir.Path() + "/bbs/node1/DOOR.SYS exit 0");
  EXPECT_NE(StartLine().find(", charset CP437 (probed)"), std::string::npos) << StartLine();
}

}  // namespace
