#include "serial/output_queue.h"

#include <chrono>
#include <cstring>

#include "platform/program_end.h"

namespace {

// How long one pass of a wait for the line lasts before the carrier is
// tested again.
constexpr int waitPassMs = 50;

LineWaitGuard lineWaitGuard = nullptr;

long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Waits until the queue holds at most `target` bytes. False when it gave up
// and dropped the queue: the carrier is gone, the line refused a write, the
// guard said so, or the program is ending and the line has not drained
// within the ending's bound.
bool WaitForRoom(OutputQueue& queue, std::size_t target, const CarrierTest& carrier) {
  const long long waitStart = NowMs();
  long long lastTook = waitStart;
  long long terminationSeen = -1;
  bool firstPass = true;
  for (;;) {
    const std::size_t before = QueuedBytes(queue);
    if (!WriteQueuedOutput(queue)) return false;
    if (QueuedBytes(queue) <= target) return true;
    const long long now = NowMs();
    const bool took = firstPass || QueuedBytes(queue) < before;
    if (took) lastTook = now;
    firstPass = false;

    bool giveUp = !carrier();
    // A stuck line with its carrier up is waited for, as a UART waits for
    // clear-to-send, with the door's guards running meanwhile.
    if (!giveUp && !ProgramEnding() && lineWaitGuard != nullptr) giveUp = !lineWaitGuard(took);
    // Once the program is ending, the wait is bounded so that it can end.
    if (!giveUp && TerminationRequested()) {
      if (terminationSeen < 0) terminationSeen = now;
      giveUp = !took || now - terminationSeen >= terminationWaitMs;
    } else if (!giveUp && ProgramEnding()) {
      giveUp = now - lastTook >= shutdownStallMs || now - waitStart >= shutdownWaitMs;
    }
    if (giveUp) {
      DropOutput(queue);
      return false;
    }
    WaitWritable(queue.line, waitPassMs);
  }
}

}  // namespace

void SetLineWaitGuard(LineWaitGuard guard) {
  lineWaitGuard = guard;
}

void ResetOutputQueue(OutputQueue& queue, LineFd line) {
  queue.line = line;
  queue.start = 0;
  queue.end = 0;
  queue.writeFailed = false;
}

std::size_t QueuedBytes(const OutputQueue& queue) {
  return queue.end - queue.start;
}

void DropOutput(OutputQueue& queue) {
  queue.start = 0;
  queue.end = 0;
}

bool WriteQueuedOutput(OutputQueue& queue) {
  if (queue.writeFailed) {
    DropOutput(queue);
    return false;
  }
  while (queue.start < queue.end) {
    const long n = WriteNow(queue.line, queue.bytes.data() + queue.start, queue.end - queue.start);
    if (n < 0) {
      queue.writeFailed = true;
      DropOutput(queue);
      return false;
    }
    if (n == 0) break;  // the line takes nothing more now
    queue.start += static_cast<std::size_t>(n);
  }
  if (queue.start == queue.end) DropOutput(queue);
  return true;
}

void QueueOutputByte(OutputQueue& queue, std::uint8_t byte, const CarrierTest& carrier) {
  if (queue.writeFailed) return;
  if (QueuedBytes(queue) == outputQueueCapacity &&
      !WaitForRoom(queue, outputQueueCapacity - 1, carrier)) {
    return;
  }
  if (queue.end == outputQueueCapacity) {
    // Move what is left to the front to make room at the end.
    const std::size_t left = QueuedBytes(queue);
    std::memmove(queue.bytes.data(), queue.bytes.data() + queue.start, left);
    queue.start = 0;
    queue.end = left;
  }
  queue.bytes[queue.end++] = byte;
}

void DrainOutput(OutputQueue& queue, const CarrierTest& carrier) {
  WaitForRoom(queue, 0, carrier);
}
