#include "serial/descriptor_line.h"

#include <cstring>

#include "platform/program_end.h"

DescriptorLine::DescriptorLine() : carrierTest([this] { return CarrierPresent(); }) {}

void DescriptorLine::AttachLine(int inFd, int outFd) {
  input = DescribeLineFd(inFd);
  output = inFd == outFd ? input : DescribeLineFd(outFd);
  ResetOutputQueue(queue, output);
  receivedStart = 0;
  receivedEnd = 0;
  inputEnded = false;
}

void DescriptorLine::DetachLine() {
  input = LineFd{};
  output = LineFd{};
  ResetOutputQueue(queue, output);
  receivedStart = 0;
  receivedEnd = 0;
}

bool DescriptorLine::LineGone() const {
  return !Attached() || inputEnded || queue.writeFailed || HangupSignalled();
}

void DescriptorLine::QueueWireByte(std::uint8_t byte) {
  // A line known to be gone drops what it is given without a wait.
  if (LineGone()) return;
  QueueOutputByte(queue, byte, carrierTest);
}

void DescriptorLine::SendByte(std::uint8_t byte) {
  QueueWireByte(byte);
}

void DescriptorLine::ReadLine() {
  if (!Attached()) return;
  if (receivedStart == receivedEnd) {
    receivedStart = 0;
    receivedEnd = 0;
  } else if (receivedEnd == inputBufferCapacity) {
    const std::size_t left = receivedEnd - receivedStart;
    std::memmove(received.data(), received.data() + receivedStart, left);
    receivedStart = 0;
    receivedEnd = left;
  }
  // A full buffer is read no further: the rest waits in the kernel.
  std::array<std::uint8_t, inputBufferCapacity> raw;
  const LineRead read = ReadWaiting(input, raw.data(), inputBufferCapacity - receivedEnd);
  if (read.ended) inputEnded = true;
  receivedEnd += TakeInput(raw.data(), read.count, received.data() + receivedEnd);
}

std::size_t DescriptorLine::TakeInput(const std::uint8_t* in, std::size_t size, std::uint8_t* out) {
  std::memcpy(out, in, size);
  return size;
}

bool DescriptorLine::ByteWaiting() {
  if (receivedStart == receivedEnd) ReadLine();
  return receivedStart != receivedEnd;
}

std::uint8_t DescriptorLine::ReceiveByte() {
  if (!ByteWaiting()) return 0;
  return received[receivedStart++];
}

bool DescriptorLine::CarrierPresent() {
  // The test reads nothing: input stays in the kernel, where a wait on
  // InputFd sees it. An end shown only by a read (an end-of-file key on a
  // cooked terminal) is found by the next ByteWaiting.
  if (Attached() && !inputEnded && LineHungUp(input)) inputEnded = true;
  return !LineGone() && LineCarrier();
}

void DescriptorLine::WritePending() {
  if (Attached()) WriteQueuedOutput(queue);
}

void DescriptorLine::FlushOutput() {
  if (Attached()) DrainOutput(queue, carrierTest);
}
