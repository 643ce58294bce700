// The line's output queue: 2048 bytes, like the UART's transmit buffer.
// Bytes are queued one at a time and written at wait points (what the line
// takes now) or when the queue is full. A full queue waits for the line,
// testing the carrier on each pass, and drops its bytes once the carrier is
// gone: the door never blocks forever on a dead line and never loses a byte
// on a live one. Every descriptor back end shares this one piece of logic.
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

// Starts an empty queue on the line.
void ResetOutputQueue(OutputQueue& queue, LineFd line);
std::size_t QueuedBytes(const OutputQueue& queue);
// Writes what the line takes now, without waiting. False once the line has
// refused a write (writeFailed); the queued bytes are then dropped.
bool WriteQueuedOutput(OutputQueue& queue);
// Queues one byte. A full queue first waits for the line; when the carrier
// goes meanwhile, the queue and the byte are dropped.
void QueueOutputByte(OutputQueue& queue, std::uint8_t byte, const CarrierTest& carrier);
// Writes everything queued, waiting for the line; gives up, dropping the
// rest, once the carrier is gone.
void DrainOutput(OutputQueue& queue, const CarrierTest& carrier);
void DropOutput(OutputQueue& queue);
