#include "serial/output_queue.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/program_end.h"
#include "serial/test_lines.h"
#include "tests/support/session_end_catch.h"

namespace {

// A pipe of one page, filled up, so that the queue's next write must wait
// for the reader.
class FullPipeQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    IgnoreBrokenPipes();
    ASSERT_GE(fcntl(pipe.writeEnd, F_SETPIPE_SZ, 4096), 4096);
    fcntl(pipe.readEnd, F_SETFL, O_NONBLOCK);
    const int flags = fcntl(pipe.writeEnd, F_GETFL);
    fcntl(pipe.writeEnd, F_SETFL, flags | O_NONBLOCK);
    while (write(pipe.writeEnd, filler.data(), filler.size()) > 0) prefilled += filler.size();
    fcntl(pipe.writeEnd, F_SETFL, flags);  // the queue must not depend on it being set
    ResetOutputQueue(queue, DescribeLineFd(pipe.writeEnd));
  }
  void TearDown() override {
    SetLineWaitGuard(nullptr);
    ResetProgramEnd();
    for (const int signalNumber : EndingSignals()) signal(signalNumber, SIG_DFL);
  }
  // Fills the queue; the next byte must wait for the line.
  void FillQueue(const CarrierTest& carrier) {
    for (std::size_t i = 0; i < outputQueueCapacity; ++i) QueueOutputByte(queue, 'q', carrier);
  }
  // Everything the pipe holds now.
  std::string Drain() {
    std::string got;
    char buffer[8192];
    ssize_t n;
    while ((n = read(pipe.readEnd, buffer, sizeof buffer)) > 0) got.append(buffer, n);
    return got;
  }

  TestPipe pipe;
  OutputQueue queue;
  std::string filler = std::string(512, '.');
  std::size_t prefilled = 0;
};

std::uint8_t PatternByte(std::size_t i) {
  return static_cast<std::uint8_t>(i * 7 + 1);
}

TEST_F(FullPipeQueue, WritePendingTakesWhatTheLineTakesWithoutWaiting) {
  for (std::size_t i = 0; i < 100; ++i) QueueOutputByte(queue, 'a', [] { return true; });
  EXPECT_TRUE(WriteQueuedOutput(queue));  // returns at once: the pipe is full
  EXPECT_EQ(QueuedBytes(queue), 100u);
  EXPECT_EQ(Drain().size(), prefilled);
  EXPECT_TRUE(WriteQueuedOutput(queue));
  EXPECT_EQ(QueuedBytes(queue), 0u);
  EXPECT_EQ(Drain(), std::string(100, 'a'));
}

TEST_F(FullPipeQueue, FullQueueWaitsForTheLineTestingTheCarrierAndLosesNothing) {
  // The reader empties the pipe each time the carrier is tested: the queue
  // can only go on once it has waited and tested.
  std::string received;
  int carrierTests = 0;
  const CarrierTest readerDrains = [&] {
    ++carrierTests;
    received += Drain();
    return true;
  };
  const std::size_t total = outputQueueCapacity * 3 + 17;
  for (std::size_t i = 0; i < total; ++i) QueueOutputByte(queue, PatternByte(i), readerDrains);
  EXPECT_GT(carrierTests, 0);
  DrainOutput(queue, readerDrains);
  EXPECT_EQ(QueuedBytes(queue), 0u);
  received += Drain();
  ASSERT_EQ(received.size(), prefilled + total);
  std::string expected = std::string(prefilled, '.');
  for (std::size_t i = 0; i < total; ++i) expected += static_cast<char>(PatternByte(i));
  EXPECT_EQ(received, expected);
}

TEST_F(FullPipeQueue, CarrierLostWhileWaitingDropsTheRestWithoutHanging) {
  int carrierTests = 0;
  const CarrierTest gone = [&] {
    ++carrierTests;
    return false;
  };
  // Nobody reads: without the carrier test this would wait forever.
  for (std::size_t i = 0; i < outputQueueCapacity * 4; ++i) QueueOutputByte(queue, 'x', gone);
  EXPECT_GE(carrierTests, 1);
  DrainOutput(queue, gone);
  EXPECT_EQ(QueuedBytes(queue), 0u);
  EXPECT_EQ(Drain().size(), prefilled);  // nothing of the dropped bytes reached the line
}

TEST_F(FullPipeQueue, WriteErrorDropsTheQueueAndIsRemembered) {
  QueueOutputByte(queue, 'a', [] { return true; });
  pipe.CloseRead();
  EXPECT_FALSE(WriteQueuedOutput(queue));
  EXPECT_TRUE(queue.writeFailed);
  EXPECT_EQ(QueuedBytes(queue), 0u);
  // Later bytes are dropped at once, with no wait.
  for (std::size_t i = 0; i < outputQueueCapacity * 2; ++i) {
    QueueOutputByte(queue, 'b', [] { return true; });
  }
  EXPECT_EQ(QueuedBytes(queue), 0u);
}

const CarrierTest carrierUp = [] { return true; };

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// What the guard saw on each pass (and the pipe its reader drains).
std::vector<bool> guardSaw;
int guardedReader = -1;
bool GuardDrainingOnSecondPass(bool lineTook) {
  guardSaw.push_back(lineTook);
  if (guardSaw.size() == 2) {
    char buffer[8192];
    while (read(guardedReader, buffer, sizeof buffer) > 0) {
    }
  }
  return true;
}
bool GuardGivingUpOnThirdPass(bool lineTook) {
  guardSaw.push_back(lineTook);
  return guardSaw.size() < 3;
}

// A line that takes nothing is waited for with the registered guard on each
// pass, told whether the line took output since the pass before (a wait's
// first pass counts as taking); the guard keeps the wait going or gives it
// up, and then the queue and the byte are dropped.
TEST_F(FullPipeQueue, AWaitRunsTheGuardOnEachPassUntilTheLineTakes) {
  guardSaw.clear();
  guardedReader = pipe.readEnd;
  SetLineWaitGuard(GuardDrainingOnSecondPass);
  FillQueue(carrierUp);
  QueueOutputByte(queue, 'z', carrierUp);  // waits until the reader drains the pipe
  EXPECT_EQ(guardSaw, (std::vector<bool>{true, false}));
  DrainOutput(queue, carrierUp);
  const std::string got = Drain();
  ASSERT_EQ(got.size(), outputQueueCapacity + 1);
  EXPECT_EQ(got.back(), 'z');
}

TEST_F(FullPipeQueue, AWaitGivesUpAtTheGuardsWord) {
  guardSaw.clear();
  SetLineWaitGuard(GuardGivingUpOnThirdPass);
  FillQueue(carrierUp);
  QueueOutputByte(queue, 'z', carrierUp);
  EXPECT_EQ(guardSaw, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(QueuedBytes(queue), 0u);
  EXPECT_EQ(Drain().size(), prefilled);  // nothing of the dropped bytes reached the line
}

bool guardCalled = false;

// Once the program is ending, a wait for a line that takes nothing is
// bounded by itself (the guard, which would end the session again, is not
// asked): after a stall of shutdownStallMs in the shutdown's drain, and on
// its first pass without progress after a termination signal.
TEST_F(FullPipeQueue, OnceTheProgramIsEndingAWaitForAStuckLineIsBounded) {
  guardCalled = false;
  SetLineWaitGuard([](bool) {
    guardCalled = true;
    return true;
  });
  FillQueue(carrierUp);
  // The end thrown, then the shutdown's drain.
  EXPECT_EQ(ExitCodeOf([] { EndSession(EndReason::quit); }), 0);
  const long long drainStart = NowMs();
  DrainOutput(queue, carrierUp);
  const long long endingWaitMs = NowMs() - drainStart;
  EXPECT_FALSE(guardCalled);
  EXPECT_GE(endingWaitMs, shutdownStallMs);
  EXPECT_LT(endingWaitMs, shutdownStallMs + 1000);
  EXPECT_EQ(QueuedBytes(queue), 0u);

  ResetProgramEnd();
  InstallSignalHandlers();
  raise(SIGTERM);
  ResetOutputQueue(queue, DescribeLineFd(pipe.writeEnd));
  FillQueue(carrierUp);
  const long long start = NowMs();
  DrainOutput(queue, carrierUp);
  EXPECT_LT(NowMs() - start, terminationWaitMs + 100);
  EXPECT_EQ(QueuedBytes(queue), 0u);
  EXPECT_EQ(Drain().size(), prefilled);
}

}  // namespace
