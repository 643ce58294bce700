// A caller on standard input and output (STDIO): the door on a pty of its
// own as a BBS runs it, the pty's master the caller's end. The door runs
// headless; the caller's screen is read through libvterm.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>

#include "tests/e2e/harness.h"
#include "tests/e2e/remote_fixture.h"
#include "tests/e2e/session_steps.h"

namespace {

class StdioLine : public RemoteSession {
 protected:
  std::unique_ptr<PtyDoor> Start() {
    Configure("BBSTYPE DOORSYS\r\nSTDIO\r\n");
    WriteFileAt(DropDir() + "/DOOR.SYS", DoorSysText("COM1:", "Ivy Reed", 30));
    return std::make_unique<PtyDoor>(DoorLaunch(dir.Path(), {"/P" + DropDir()}));
  }
};

// The one remote test that waits out a whole round: the time's-up message,
// then the result box.
TEST_F(StdioLine, WholeRoundThenQuit) {
  auto door = Start();
  CallerView view(*door);
  ASSERT_TRUE(PassIntroToMenu(view)) << door->ScreenText();
  std::string failure;
  const auto outcome = PlayRound(view, RoundEnd::timeUp, failure);
  ASSERT_TRUE(outcome) << failure;
  ASSERT_TRUE(QuitFromMenu(view)) << door->ScreenText();
  EXPECT_EQ(door->WaitExit(10000), 0);
  ExpectRecord("IVY", "REED", 2, outcome->callerScore);
  ExpectLog("quit");
  // Nothing of the status line reaches the caller.
  EXPECT_EQ(door->Received().find("The Fen v1.0 - Node"), std::string::npos);
}

// The caller hangs up: the pty's master closes, or the BBS sends SIGHUP;
// at the menu and in the middle of a round.
TEST_F(StdioLine, HangUpAtTheMenuAndInARound) {
  for (const bool bySignal : {false, true}) {
    for (const bool inRound : {false, true}) {
      SCOPED_TRACE(std::string(bySignal ? "SIGHUP" : "master closed") +
                   (inRound ? " in a round" : " at the menu"));
      auto door = Start();
      CallerView view(*door);
      ASSERT_TRUE(PassIntroToMenu(view)) << door->ScreenText();
      if (inRound) {
        ASSERT_TRUE(StartRound(view)) << door->ScreenText();
      }
      const pid_t pid = door->Process().Pid();
      if (bySignal) {
        ASSERT_EQ(kill(pid, SIGHUP), 0);
      } else {
        door->Close();
      }
      EXPECT_TRUE(EndsWithin(pid, 1000));
      EXPECT_EQ(door->WaitExit(2000), 0);
      EXPECT_TRUE(ReadStoredRecords(dir.File("DEZADU.DAT")).Whole());
      ExpectLog("carrier lost");
      door.reset();
      std::remove(LogPath().c_str());
    }
  }
}

}  // namespace
