#include "platform/program_end.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>

#include "platform/clock.h"
#include "platform/waiting.h"
#include "tests/support/program_end_hook.h"

namespace {

std::string ran;

class ProgramEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramEnd();
    ThrowOnProgramEnd();
    ran.clear();
  }
  void TearDown() override {
    ResetProgramEnd();
    for (int signalNumber : EndingSignals()) signal(signalNumber, SIG_DFL);
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
  }
};

TEST_F(ProgramEndTest, RoutinesRunOnceNewestFirst) {
  RegisterShutdown([] { ran += "a"; });
  RegisterShutdown([] { ran += "b"; });
  RegisterShutdown([] {
    ran += 'c';
    ran += std::to_string(EndingCode());
  });
  EXPECT_EQ(EndingCode(), 0);
  EXPECT_EQ(ExitCodeOf([] { EndProgram(101); }), 101);
  EXPECT_EQ(ran, "c101ba");
  EXPECT_EQ(ExitCodeOf([] { EndProgram(3); }), 3);
  EXPECT_EQ(ran, "c101ba");  // none runs a second time
}

// The last routines (the sysop's terminal put back) run after every other
// routine, also one registered after them, in the order registered, once.
TEST_F(ProgramEndTest, LastRoutinesRunAfterTheOthers) {
  RegisterLastShutdown([] { ran += "1"; });
  RegisterShutdown([] { ran += "a"; });
  RegisterLastShutdown([] { ran += "2"; });
  RegisterShutdown([] { ran += "b"; });
  void (*const closing)() = [] { ran += "3"; };
  RegisterLastShutdown(closing);
  RegisterLastShutdown(closing);  // registered again: still runs once
  EXPECT_EQ(ExitCodeOf([] { EndProgram(5); }), 5);
  EXPECT_EQ(ran, "ba123");
  EXPECT_EQ(ExitCodeOf([] { EndProgram(0); }), 0);
  EXPECT_EQ(ran, "ba123");
}

TEST_F(ProgramEndTest, EndingFromARoutineFinishesTheChainWithTheFirstCode) {
  RegisterShutdown([] { ran += "a"; });
  RegisterShutdown([] {
    ran += "b";
    EndProgram(7);  // a routine that itself fails
  });
  RegisterShutdown([] { ran += "c"; });
  EXPECT_EQ(ExitCodeOf([] { EndProgram(100); }), 100);
  EXPECT_EQ(ran, "cba");
  EXPECT_EQ(EndingCode(), 100);
}

TEST_F(ProgramEndTest, TerminationSignalEndsAtTheNextWaitPoint) {
  InstallSignalHandlers();
  EXPECT_FALSE(TerminationRequested());
  EndIfTerminationRequested();  // nothing requested: goes on
  raise(SIGTERM);
  EXPECT_TRUE(TerminationRequested());
  RegisterShutdown([] { ran += "shutdown"; });
  EXPECT_EQ(ExitCodeOf([] { WaitForInput(60000, -1); }), 0);
  EXPECT_EQ(ran, "shutdown");

  ResetProgramEnd();
  ThrowOnProgramEnd();
  raise(SIGINT);
  EXPECT_EQ(ExitCodeOf([] { Pause(0, -1); }), 0);

  ResetProgramEnd();
  ThrowOnProgramEnd();
  PassWaitPoint();  // nothing requested: goes on
  raise(SIGTERM);
  EXPECT_EQ(ExitCodeOf([] { PassWaitPoint(); }), 0);
}

TEST_F(ProgramEndTest, ARoutineWaitingDuringATerminationFinishesItsWork) {
  InstallSignalHandlers();
  RegisterShutdown([] { ran += "earlier"; });
  RegisterShutdown([] {
    ran += "flush,";
    Pause(0, -1);  // waits for queued output; the termination does not cut in
    WaitForInput(0, -1);
    ran += "close,";
  });
  raise(SIGTERM);
  EXPECT_EQ(ExitCodeOf([] { WaitForInput(1000, -1); }), 0);
  EXPECT_EQ(ran, "flush,close,earlier");
}

TEST_F(ProgramEndTest, HangupIsOnlyNotedBrokenPipesAndFileSizeSignalsIgnored) {
  InstallSignalHandlers();
  raise(SIGXFSZ);  // still alive: a write past the size limit only fails
  raise(SIGHUP);
  EXPECT_TRUE(HangupSignalled());
  EXPECT_FALSE(TerminationRequested());
  std::array<int, 2> pipeFds{};
  ASSERT_EQ(pipe(pipeFds.data()), 0);
  close(pipeFds[0]);
  EXPECT_EQ(write(pipeFds[1], "x", 1), -1);  // still alive: SIGPIPE ignored
  EXPECT_EQ(errno, EPIPE);
  close(pipeFds[1]);
  ResetProgramEnd();
  EXPECT_FALSE(HangupSignalled());
}

TEST_F(ProgramEndTest, SystemClockSleepEndsEarlyForATermination) {
  InstallSignalHandlers();
  // SIGALRM from a timer 2 ms in: a termination like SIGTERM, which must cut
  // a sleep of five seconds short.
  itimerval timer{};
  timer.it_value.tv_usec = 2000;
  setitimer(ITIMER_REAL, &timer, nullptr);
  const auto start = std::chrono::steady_clock::now();
  TheClock().Sleep(5000, {});
  const auto slept = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(TerminationSignal(), SIGALRM);
  EXPECT_LT(slept, std::chrono::seconds(1));
}

// A signal that lands just before a wait begins (between the last test of
// the flags and the wait) still ends it at once; the number is kept.
TEST_F(ProgramEndTest, AnEndingSignalBeforeAWaitEndsItAtOnce) {
  InstallSignalHandlers();
  // SIGHUP and each termination signal (kill's, the keyboard's Ctrl-C and
  // Ctrl-\, the two user signals and the alarm).
  for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM}) {
    SCOPED_TRACE(signalNumber);
    ResetProgramEnd();
    raise(signalNumber);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(TheClock().Sleep(5000, {}));
    TheClock().WaitInput(5000, {}, false);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_EQ(TerminationSignal(), signalNumber == SIGHUP ? 0 : signalNumber);
  }
  // The first termination signal is the one kept.
  ResetProgramEnd();
  raise(SIGINT);
  raise(SIGTERM);
  EXPECT_EQ(TerminationSignal(), SIGINT);
}

// A sleep watches its descriptors for a hang-up only: input waiting on one
// leaves the sleep alone, the far end closing cuts it short.
TEST(SystemClockTest, SleepEndsOnAHangUpButNotOnInput) {
  std::array<int, 2> pipeFds{};
  ASSERT_EQ(pipe(pipeFds.data()), 0);
  ASSERT_EQ(write(pipeFds[1], "x", 1), 1);
  const std::array<int, 2> watched{-1, pipeFds[0]};
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(TheClock().Sleep(150, watched));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
  close(pipeFds[1]);
  start = std::chrono::steady_clock::now();
  EXPECT_FALSE(TheClock().Sleep(60000, watched));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  close(pipeFds[0]);
}

TEST(SystemClockTest, InputWaitReturnsAsSoonAsADescriptorIsReadable) {
  std::array<int, 2> pipeFds{};
  ASSERT_EQ(pipe(pipeFds.data()), 0);
  ASSERT_EQ(write(pipeFds[1], "x", 1), 1);
  const std::array<int, 2> fds{-1, pipeFds[0]};
  // A wait of a minute that must end at once; the test's time-out catches a hang.
  TheClock().WaitInput(60000, fds, false);
  close(pipeFds[1]);
  TheClock().WaitInput(60000, fds, false);  // the byte still waits
  char byte = 0;
  ASSERT_EQ(read(pipeFds[0], &byte, 1), 1);
  TheClock().WaitInput(60000, fds, false);  // end of input counts as readable
  TheClock().WaitInput(60000, {}, true);    // input waiting elsewhere: no wait at all
  close(pipeFds[0]);
  const TimeOfDay now = TheClock().Now();
  EXPECT_GE(now.hour, 0);
  EXPECT_LT(now.hour, 24);
  EXPECT_LT(now.hundredths, 100);
  EXPECT_GE(TheClock().Today().year, 2020);
}

}  // namespace
