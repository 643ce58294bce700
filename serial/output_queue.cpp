#include "serial/output_queue.h"

#include <cstring>

#include "platform/program_end.h"

namespace {

// How long one pass of a wait for the line lasts before the carrier is
// tested again.
constexpr int waitPassMs = 50;

// Waits until the queue holds at most `target` bytes. False when it gave up
// and dropped the queue: the carrier is gone, the line refused a write, or
// the program is ending and the line takes nothing.
bool WaitForRoom(OutputQueue& queue, std::size_t target, const CarrierTest& carrier) {
  while (QueuedBytes(queue) > target) {
    if (!WriteQueuedOutput(queue)) return false;
    if (QueuedBytes(queue) <= target) break;
    if (!carrier()) {
      DropOutput(queue);
      return false;
    }
    // A stuck line with its carrier up is waited for, as a UART waits for
    // clear-to-send; once a termination has been asked for, a pass in which
    // the line takes nothing ends the wait, so the program can end.
    if (!WaitWritable(queue.line, waitPassMs) && TerminationRequested()) {
      DropOutput(queue);
      return false;
    }
  }
  return true;
}

}  // namespace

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
