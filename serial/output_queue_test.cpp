#include "serial/output_queue.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "serial/test_lines.h"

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

}  // namespace
