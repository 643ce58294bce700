#include "serial/descriptor_line.h"

#include <cstring>

#include "platform/program_end.h"

DescriptorLine::DescriptorLine() : carrierTest([this] { return CarrierPresent(); }) {}

void DescriptorLine::AttachLine(int inFd, int outFd) {
  // Both are described before either is changed: standard input and output
  // are often one open file description.
  input = DescribeLineFd(inFd);
  output = inFd == outFd ? input : DescribeLineFd(outFd);
  HoldNonBlocking(input);
  if (inFd == outFd) {
    output = input;
  } else {
    HoldNonBlocking(output);
  }
  ResetOutputQueue(queue, output);
  receivedStart = 0;
  receivedEnd = 0;
  inputEnded = false;
  quiet = false;
}

void DescriptorLine::PutBackFlags() {
  if (!Attached()) return;
  if (output.fd != input.fd) ::PutBackFlags(output);
  ::PutBackFlags(input);
  if (output.fd == input.fd) output = input;
  queue.line = output;
}

void DescriptorLine::DetachLine() {
  PutBackFlags();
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
  if (receivedStart == receivedEnd && !quiet) ReadLine();
  return receivedStart != receivedEnd;
}

std::uint8_t DescriptorLine::ReceiveByte() {
  if (!ByteWaiting()) return 0;
  return received[receivedStart++];
}

void DescriptorLine::DropInput() {
  receivedStart = 0;
  receivedEnd = 0;
  if (!Attached()) return;
  // The bytes still go through TakeInput, so that a telnet command cut by
  // the drop does not turn the bytes after it into keys.
  std::array<std::uint8_t, 16 * 1024> raw;
  std::array<std::uint8_t, 16 * 1024> taken;
  for (std::size_t dropped = 0; dropped < dropInputBound;) {
    const LineRead read = ReadWaiting(input, raw.data(), raw.size());
    if (read.ended) inputEnded = true;
    if (read.count == 0) break;
    TakeInput(raw.data(), read.count, taken.data());
    dropped += read.count;
  }
}

bool DescriptorLine::KnownCarrierLost() {
  return LineGone();
}

bool DescriptorLine::CarrierPresent() {
  // The test reads nothing: input stays in the kernel, where a wait on
  // InputFd sees it. An end shown only by a read (an end-of-file key on a
  // cooked terminal) is found by the next ByteWaiting.
  if (Attached() && !inputEnded && LineHungUp(input)) inputEnded = true;
  // A separate write end (standard output) can go on its own: a pipe whose
  // reader has gone takes nothing more, so the caller is gone too.
  if (Attached() && !queue.writeFailed && output.fd != input.fd && WriteEndGone(output)) {
    queue.writeFailed = true;
  }
  return !LineGone() && LineCarrier();
}

void DescriptorLine::WritePending() {
  if (Attached()) WriteQueuedOutput(queue);
}

void DescriptorLine::FlushOutput() {
  if (Attached()) DrainOutput(queue, carrierTest);
}
