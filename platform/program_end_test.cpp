#include "platform/program_end.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>
#include <utility>

#include "platform/clock.h"
#include "platform/waiting.h"
#include "tests/support/session_end_catch.h"

namespace {

class ProgramEndTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramEnd(); }
  void TearDown() override {
    ResetProgramEnd();
    for (int signalNumber : EndingSignals()) signal(signalNumber, SIG_DFL);
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
  }
};

// The end thrown names its reason as the door log does; a fault or a hang-up
// the code found takes the reason known before it (an ending decided, a
// termination, a hang-up), as the log has always named such ends.
TEST_F(ProgramEndTest, TheEndThrownNamesItsReasonAndCode) {
  InstallSignalHandlers();
  const struct {
    const char* what;
    EndReason decided;  // quit: none decided before
    int signal;         // received before the end (0: none)
    void (*end)();
    const char* logged;
  } cases[] = {
      {"an ending of its own", EndReason::quit, 0, [] { EndSession(EndReason::timeUsedUp); },
       "session end: time used up (exit code 0)"},
      {"a code of its own", EndReason::quit, 0,
       [] { EndSession(EndReason::configurationReadFault, 5); },
       "session end: configuration file read fault (exit code 5)"},
      {"an ending of its own over one decided", EndReason::idleTimeOut, 0,
       [] { EndSession(EndReason::carrierLost); }, "session end: carrier lost (exit code 0)"},
      {"a fault", EndReason::quit, 0, [] { EndWithFault(5); }, "session end: error (exit code 5)"},
      {"a fault after a hang-up", EndReason::quit, SIGHUP, [] { EndWithFault(5); },
       "session end: carrier lost (exit code 5)"},
      {"a fault after SIGTERM", EndReason::quit, SIGTERM, [] { EndWithFault(5); },
       "session end: terminated by signal 15 (exit code 5)"},
      {"a fault in an ending decided", EndReason::idleTimeOut, SIGTERM, [] { EndWithFault(5); },
       "session end: idle time-out (exit code 5)"},
      {"a hang-up found", EndReason::quit, 0, [] { EndOnHangup(); },
       "session end: carrier lost (exit code 0)"},
      {"a hang-up found after SIGINT", EndReason::quit, SIGINT, [] { EndOnHangup(); },
       "session end: terminated by signal 2 (exit code 0)"},
      {"SIGTERM at a wait point", EndReason::quit, SIGTERM, [] { PassWaitPoint(); },
       "session end: terminated by signal 15 (exit code 0)"},
      {"SIGTERM in an ending's farewell", EndReason::sysopEject, SIGTERM, [] { Pause(0, -1); },
       "session end: sysop eject (exit code 0)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProgramEnd();
    if (c.decided != EndReason::quit) DecideEnd(c.decided);
    if (c.signal != 0) raise(c.signal);
    EXPECT_FALSE(ProgramEnding());
    EXPECT_EQ(EndLineOf(c.end), c.logged);
    EXPECT_TRUE(ProgramEnding());
  }
}

// Every reason as the door log's end line names it.
TEST_F(ProgramEndTest, EveryReasonHasTheLogsText) {
  const std::pair<EndReason, const char*> texts[] = {
      {EndReason::quit, "quit"},
      {EndReason::carrierLost, "carrier lost"},
      {EndReason::timeUsedUp, "time used up"},
      {EndReason::idleTimeOut, "idle time-out"},
      {EndReason::sysopEject, "sysop eject"},
      {EndReason::error, "error"},
      {EndReason::portFailure, "port failure"},
      {EndReason::noTerminal, "no terminal"},
      {EndReason::configurationUnreadable, "configuration file unreadable"},
      {EndReason::configurationReadFault, "configuration file read fault"},
      {EndReason::invalidConfiguration, "invalid configuration"},
      {EndReason::dropFileMissing, "drop file missing"},
      {EndReason::dropFileUnreadable, "drop file unreadable"},
      {EndReason::dropFileTooShort, "drop file too short"},
  };
  for (const auto& [reason, text] : texts) EXPECT_EQ(EndReasonText({reason, 0, 0}), text);
  EXPECT_EQ(SessionEndLine({EndReason::terminatedBySignal, 0, 12}),
            "session end: terminated by signal 12 (exit code 0)");
}

TEST_F(ProgramEndTest, TerminationSignalEndsAtTheNextWaitPoint) {
  InstallSignalHandlers();
  EXPECT_FALSE(TerminationRequested());
  EndIfTerminationRequested();  // nothing requested: goes on
  raise(SIGTERM);
  EXPECT_TRUE(TerminationRequested());
  EXPECT_EQ(EndLineOf([] { WaitForInput(60000, -1); }),
            "session end: terminated by signal 15 (exit code 0)");

  ResetProgramEnd();
  raise(SIGINT);
  EXPECT_EQ(ExitCodeOf([] { Pause(0, -1); }), 0);

  ResetProgramEnd();
  PassWaitPoint();  // nothing requested: goes on
  raise(SIGTERM);
  EXPECT_EQ(ExitCodeOf([] { PassWaitPoint(); }), 0);
}

// Once the end is thrown, the shutdown's own waits (output still queued, a
// lock) go on to the end: the termination does not cut in again.
TEST_F(ProgramEndTest, TheShutdownsWaitsDuringATerminationFinishTheirWork) {
  InstallSignalHandlers();
  raise(SIGTERM);
  EXPECT_EQ(ExitCodeOf([] { WaitForInput(1000, -1); }), 0);
  Pause(0, -1);
  WaitForInput(0, -1);
  PassWaitPoint();
  EXPECT_TRUE(ProgramEnding());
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

// The first watched descriptor (the caller's line) also says whether input
// came during the sleep, which still runs its whole length; a hang-up after
// the input still cuts it short.
TEST(SystemClockTest, SleepNotesInputOnTheLineAndSleepsOn) {
  std::array<int, 2> pipeFds{};
  ASSERT_EQ(pipe(pipeFds.data()), 0);
  const std::array<int, 2> watched{pipeFds[0], -1};
  bool input = true;
  EXPECT_TRUE(TheClock().Sleep(20, watched, input));
  EXPECT_FALSE(input);
  ASSERT_EQ(write(pipeFds[1], "x", 1), 1);
  auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(TheClock().Sleep(150, watched, input));
  EXPECT_TRUE(input);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(150));
  close(pipeFds[1]);
  start = std::chrono::steady_clock::now();
  EXPECT_FALSE(TheClock().Sleep(60000, watched, input));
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
