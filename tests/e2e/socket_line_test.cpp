// A caller on a telnet socket the BBS hands over (DOOR32.SYS comm type 2
// with the descriptor's number). In tmux the door is started by a small
// helper that makes the connection and keeps it open across exec; in the
// hang-up tests the test forks the door itself with the socket inherited.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "tests/e2e/harness.h"
#include "tests/e2e/remote_fixture.h"
#include "tests/e2e/session_steps.h"
#include "tests/e2e/telnet_client.h"

namespace {

class SocketLine : public RemoteSession {
 protected:
  void SetUp() override { Configure("BBSTYPE DOOR32\r\n"); }
};

TEST_F(SocketLine, PlaysInTmuxWithTheSysopsScreenMirrored) {
  int port = 0;
  const int listener = ListenLoopback(port);
  std::filesystem::create_directories(DropDir());
  TmuxDriver tmux;
  ASSERT_TRUE(
      tmux.StartReporting({FenSourceDir() + "/tests/e2e/door_on_socket.py", std::to_string(port),
                           DropDir(), "Otto Vole", "30", FenBinary(), "/P" + DropDir()},
                          dir.Path()));
  const int accepted = AcceptWithin(listener, 10000);
  close(listener);
  ASSERT_GE(accepted, 0) << tmux.ScreenText();
  TelnetClient caller(TelnetClient::OnSocket{accepted});
  caller.SetEnter(EnterStyle::crLf);
  CallerView view(caller);
  ASSERT_TRUE(PassIntroToMenu(view)) << caller.ScreenText() << tmux.ScreenText();
  EXPECT_TRUE(ScreensAgree(tmux, caller));
  EXPECT_NE(tmux.Row(25).find("OTTO VOLE"), std::string::npos) << tmux.ScreenText();
  // 0xFF from the caller (sent doubled) is one key, not a telnet command:
  // the menu ignores it, and the next keys still work.
  caller.Send("\xff");
  caller.Drain(300);
  std::string failure;
  const auto outcome = PlayRound(view, RoundEnd::quitKey, failure);
  ASSERT_TRUE(outcome) << failure;
  EXPECT_TRUE(ScreensAgree(tmux, caller));
  ASSERT_TRUE(QuitFromMenu(view)) << caller.ScreenText();
  const auto report = tmux.WaitForExitReport(10000);
  ASSERT_TRUE(report) << tmux.ScreenText();
  EXPECT_EQ(report->code, 0);
  EXPECT_TRUE(report->cooked && report->echo);
  EXPECT_TRUE(caller.WaitForClose(3000)) << "the door kept the connection open";
  ExpectRecord("OTTO", "VOLE", 2, outcome->callerScore);
  ExpectLog("quit");
}

// The caller closes the connection at the menu and in the middle of a
// round; the door's own terminal (its pty) shows the carrier line.
TEST_F(SocketLine, CallerClosesAtTheMenuAndInARound) {
  for (const bool inRound : {false, true}) {
    SCOPED_TRACE(inRound ? "in a round" : "at the menu");
    const LoopbackPair pair = MakeLoopbackPair();
    WriteFileAt(DropDir() + "/DOOR32.SYS", Door32SysText(2, pair.door, "Otto Vole", 30, 1));
    LaunchSpec run = DoorLaunch(dir.Path(), {"/P" + DropDir()});
    run.env = {"TERM=xterm-256color"};
    run.keepFds = {pair.door};
    PtyDoor local(run);
    close(pair.door);
    TelnetClient caller(TelnetClient::OnSocket{pair.caller});
    CallerView view(caller);
    ASSERT_TRUE(PassIntroToMenu(view)) << caller.ScreenText() << local.ScreenText();
    if (inRound) {
      ASSERT_TRUE(StartRound(view)) << caller.ScreenText();
    }
    caller.Close();
    EXPECT_TRUE(EndsWithin(local.Process().Pid(), 1000));
    EXPECT_EQ(local.WaitExit(2000), 0);
    local.Drain(200);
    EXPECT_TRUE(local.HasText("Carrier Dropped, returning to BBS.")) << local.ScreenText();
    EXPECT_TRUE(ReadStoredRecords(dir.File("DEZADU.DAT")).Whole());
    ExpectLog("carrier lost");
    std::remove(LogPath().c_str());
  }
}

}  // namespace
