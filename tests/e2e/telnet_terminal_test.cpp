// The caller's terminal as a real telnet program: Debian's telnet client in
// tmux (UTF-8) calling bbs-sim with --utf8, and, without it, the exact CP437
// bytes a BBS terminal program expects. Also a door log that cannot be
// written, which must change nothing in the session.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "tests/e2e/bbs_sim_driver.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/remote_fixture.h"
#include "tests/e2e/session_steps.h"
#include "tests/e2e/telnet_client.h"

namespace {

class TelnetTerminal : public RemoteSession {
 protected:
  std::unique_ptr<BbsSim> StartSim(const std::vector<std::string>& extra) {
    Configure("BBSTYPE DOORSYS\r\nSTDIO\r\n");
    return StartDoorSysSim(dir.Path(), extra);
  }
};

TEST_F(TelnetTerminal, DebianTelnetInTmuxReadsTheUtf8Door) {
  auto sim = StartSim({"--utf8"});
  ASSERT_NE(sim->Port(), 0) << sim->Diagnostics();
  TmuxDriver tmux;
  ASSERT_TRUE(tmux.StartReporting({"/usr/bin/telnet", "127.0.0.1", std::to_string(sim->Port())},
                                  dir.Path(), {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"}));
  TmuxView view(tmux);
  ASSERT_TRUE(PassIntroToMenu(view)) << tmux.ScreenText() << sim->Diagnostics();
  // The box and the o with diaeresis, as UTF-8 glyphs.
  EXPECT_TRUE(tmux.HasText("╔══════════════════════════════════╗")) << tmux.ScreenText();
  EXPECT_TRUE(tmux.HasText("ö [N] New Game")) << tmux.ScreenText();
  std::string failure;
  const auto outcome = PlayRound(view, RoundEnd::quitKey, failure);
  ASSERT_TRUE(outcome) << failure;
  ASSERT_TRUE(QuitFromMenu(view)) << tmux.ScreenText();
  EXPECT_TRUE(tmux.WaitForText("Connection closed by foreign host.", 5000)) << tmux.ScreenText();
  EXPECT_EQ(sim->NextCallLine(), "node 1 drop " + dir.Path() + "/bbs/node1/DOOR.SYS exit 0");
  ExpectRecord("ADA", "HERON", 2, outcome->callerScore);
}

TEST_F(TelnetTerminal, WithoutUtf8TheCallerGetsCp437Bytes) {
  auto sim = StartSim({});
  ASSERT_NE(sim->Port(), 0) << sim->Diagnostics();
  TelnetClient caller(sim->Port());
  CallerView view(caller);
  ASSERT_TRUE(PassIntroToMenu(view)) << caller.ScreenText();
  caller.Drain(200);
  // The box corner and line, and o with diaeresis, one byte each.
  EXPECT_NE(caller.Received().find("\xc9\xcd\xcd\xcd"), std::string::npos);
  EXPECT_NE(caller.Received().find("\x94"), std::string::npos);
  EXPECT_EQ(caller.Received().find("\xe2\x95\x94"), std::string::npos) << "UTF-8 sent";
  EXPECT_TRUE(caller.HasText("ö [N] New Game")) << caller.ScreenText();
  ASSERT_TRUE(QuitFromMenu(view));
  EXPECT_EQ(sim->NextCallLine(), "node 1 drop " + dir.Path() + "/bbs/node1/DOOR.SYS exit 0");
}

// LOGFILE naming a directory, a file the system will not let anyone write,
// and a read-only file: the session runs as it does without a log.
TEST_F(TelnetTerminal, UnwritableLogChangesNothing) {
  std::filesystem::create_directories(dir.Path() + "/logdir");
  dir.Write("readonly.log", "");
  chmod(dir.File("readonly.log").c_str(), 0444);
  for (const std::string& log :
       {dir.Path() + "/logdir", std::string("/proc/version"), dir.File("readonly.log")}) {
    SCOPED_TRACE(log);
    std::filesystem::remove(dir.File("DEZADU.DAT"));
    dir.Write("DEZADU.CTL", "BBSTYPE DOORSYS\r\nSTDIO\r\nLOGFILE " + log + "\r\n");
    WriteFileAt(DropDir() + "/DOOR.SYS", DoorSysText("COM1:", "Ivy Reed", 30));
    PtyDoor door(DoorLaunch(dir.Path(), {"/P" + DropDir()}));
    CallerView view(door);
    ASSERT_TRUE(PassIntroToMenu(view)) << door.ScreenText();
    view.Type("h");
    ASSERT_TRUE(door.WaitForText("H I G H   S C O R E S", 5000)) << door.ScreenText();
    view.Enter();
    ASSERT_TRUE(door.WaitForText(menuPrompt, 5000));
    ASSERT_TRUE(QuitFromMenu(view)) << door.ScreenText();
    EXPECT_EQ(door.WaitExit(10000), 0);
    ExpectRecord("IVY", "REED", 1, 0);
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/logdir"));
  }
}

}  // namespace
