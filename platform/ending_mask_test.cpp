#include "platform/ending_mask.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>

#include "platform/program_end.h"
#include "tests/support/forked_child.h"

namespace {

// Each case runs in a child: holding the signals is for the rest of a process.
// The child's exit code is the first check that failed (0: none).
TEST(EndingMaskTest, AHeldEndingWaitsForTheNextWaitAndEndsItAtOnce) {
  EXPECT_EQ(RunInChild([] {
              InstallSignalHandlers();
              HoldEndingSignals();
              if (!EndingSignalsHeld()) return 1;
              raise(SIGTERM);  // while the door draws: held back
              if (TerminationRequested()) return 2;
              std::array<int, 2> fds{};
              if (pipe(fds.data()) != 0) return 3;
              pollfd line{fds[0], POLLIN, 0};
              const auto start = std::chrono::steady_clock::now();
              // The wait lets it in and ends at once, not after its ten seconds.
              if (PollLettingEndingsIn(&line, 1, 10000) != -1) return 4;
              if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) return 5;
              if (!TerminationRequested()) return 6;
              return 0;
            }),
            0);
}

TEST(EndingMaskTest, AHangUpAfterTheLastWaitIsLetInForTheShutdownOrByAWaitOfItsOwn) {
  EXPECT_EQ(RunInChild([] {
              InstallSignalHandlers();
              HoldEndingSignals();
              raise(SIGHUP);
              if (HangupSignalled()) return 1;
              LetPendingEndingsIn();
              if (!HangupSignalled()) return 2;
              // A lock's wait is not a poll: the endings come in while it lasts.
              {
                const EndingsLetIn letIn;
                raise(SIGTERM);
                if (!TerminationRequested()) return 3;
              }
              raise(SIGINT);  // held again afterwards
              sigset_t pending;
              sigpending(&pending);
              if (sigismember(&pending, SIGINT) != 1) return 4;
              return 0;
            }),
            0);
}

TEST(EndingMaskTest, WithoutHoldingAPollStillEndsOnAnEndingBeforeIt) {
  EXPECT_EQ(RunInChild([] {
              InstallSignalHandlers();
              raise(SIGTERM);
              if (!TerminationRequested()) return 1;
              if (PollLettingEndingsIn(nullptr, 0, 10000) != -1) return 2;
              return 0;
            }),
            0);
}

}  // namespace
