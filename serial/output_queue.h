// The line's output queue: 2048 bytes, like the UART's transmit buffer.
// Bytes are queued one at a time and written at wait points (what the line
// takes now) or when the queue is full. A full queue waits for the line,
// testing the carrier on each pass, and drops its bytes once the carrier is
// gone: the door never blocks forever on a dead line and never loses a byte
// on a live one. A line that is up but takes nothing is the door's to judge:
// each pass of the wait runs the line-wait guard the door registered (its
// time limit and idle time-out). Once the program is ending, the wait is
// bounded by itself. Every descriptor back end shares this one piece of logic.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "serial/line_io.h"

constexpr std::size_t outputQueueCapacity = 2048;

struct OutputQueue {
  LineFd line;
  std::array<std::uint8_t, outputQueueCapacity> bytes{};
  std::size_t start = 0;     // first byte not yet written
  std::size_t end = 0;       // one past the last byte queued
  bool writeFailed = false;  // the line refused a write: its carrier is gone
};

// The carrier test a waiting queue makes on each pass.
using CarrierTest = std::function<bool()>;

// What a wait for the line runs on each pass, after the carrier test, while
// the program is not ending: lineTook says whether the line took output
// since the pass before (true on a wait's first pass). The guard may end the
// program from here; it returns false when the wait is to give up, dropping
// what is queued (the guard's own ending text to a line that takes nothing).
using LineWaitGuard = std::function<bool(bool lineTook)>;
// Registers the guard (nullptr: none); one for every queue.
void SetLineWaitGuard(LineWaitGuard guard);

// How a wait for the line is bounded once the program is ending. After a
// termination signal: it gives up on a pass in which the line took nothing,
// and after terminationWaitMs in any case. While the shutdown runs: it gives
// up once the line has taken nothing for shutdownStallMs, and after
// shutdownWaitMs in any case, so that a caller's last screen goes out on a
// slow line but a line that does not drain never holds the door.
constexpr int terminationWaitMs = 250;
constexpr int shutdownStallMs = 2000;
constexpr int shutdownWaitMs = 10000;

// Starts an empty queue on the line.
void ResetOutputQueue(OutputQueue& queue, LineFd line);
std::size_t QueuedBytes(const OutputQueue& queue);
// Writes what the line takes now, without waiting. False once the line has
// refused a write (writeFailed); the queued bytes are then dropped.
bool WriteQueuedOutput(OutputQueue& queue);
// Queues one byte. A full queue first waits for the line; when the wait
// gives up (the carrier gone, the guard's word, the ending's bound), the
// queue and the byte are dropped.
void QueueOutputByte(OutputQueue& queue, std::uint8_t byte, const CarrierTest& carrier);
// Writes everything queued, waiting for the line; gives up, dropping the
// rest, as a full queue's wait does.
void DrainOutput(OutputQueue& queue, const CarrierTest& carrier);
void DropOutput(OutputQueue& queue);
