// A caller on standard input and output (STDIO): the door on a pty of its
// own as a BBS runs it, the pty's master the caller's end. The door runs
// headless; the caller's screen is read through libvterm.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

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

// The BBS keeps its own copy of the caller's line, whose file status flags
// the door shares: the door holds them non-blocking while it runs and gives
// them back as it found them however it ends (the caller's hang-up, a
// termination), blocking or not.
TEST_F(StdioLine, TheBbsGetsItsLineBackWithTheFlagsItGave) {
  Configure("BBSTYPE DOORSYS\r\nSTDIO\r\n");
  WriteFileAt(DropDir() + "/DOOR.SYS", DoorSysText("COM1:", "Ivy Reed", 30));
  for (const bool byHangUp : {true, false}) {
    for (const bool foundNonBlocking : {false, true}) {
      SCOPED_TRACE(std::string(byHangUp ? "hang-up" : "SIGTERM") +
                   (foundNonBlocking ? ", handed over non-blocking" : ""));
      int in[2];
      int out[2];
      ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
      ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
      if (foundNonBlocking) fcntl(out[1], F_SETFL, fcntl(out[1], F_GETFL) | O_NONBLOCK);
      ChildProcess door =
          ChildProcess::Spawn(DoorLaunch(dir.Path(), {"/P" + DropDir()}), in[0], out[1], -1);
      // in[0] and out[1] stay open here: the BBS's copies.
      char bytes[4096];
      pollfd first{out[0], POLLIN, 0};
      ASSERT_EQ(poll(&first, 1, 5000), 1) << "the door sent nothing";
      ASSERT_GT(read(out[0], bytes, sizeof bytes), 0);
      // Held non-blocking while it runs, or this test would show nothing.
      EXPECT_NE(fcntl(in[0], F_GETFL) & O_NONBLOCK, 0);
      if (byHangUp) {
        close(in[1]);
        in[1] = -1;
      } else {
        door.Signal(SIGTERM);
      }
      // What it still sends is read, so that its last screen never holds it.
      const long long deadline = MonotonicMs() + 3000;
      while (door.Running() && MonotonicMs() < deadline) {
        pollfd more{out[0], POLLIN, 0};
        if (poll(&more, 1, 20) == 1) (void)read(out[0], bytes, sizeof bytes);
      }
      EXPECT_EQ(door.WaitExit(1000), 0);
      EXPECT_EQ(fcntl(in[0], F_GETFL) & O_NONBLOCK, 0);
      EXPECT_EQ(fcntl(out[1], F_GETFL) & O_NONBLOCK, foundNonBlocking ? O_NONBLOCK : 0);
      for (const int fd : {in[0], in[1], out[0], out[1]}) {
        if (fd >= 0) close(fd);
      }
      std::remove(LogPath().c_str());
    }
  }
}

}  // namespace
