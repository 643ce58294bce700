// LoopbackLine: a test line. It records every byte sent, plays back scripted
// input, and loses its carrier when told to (at once, or after a number of
// bytes sent, to test a drop in the middle of a screen).
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "serial/serial_back_end.h"

class LoopbackLine : public SerialBackEnd {
 public:
  bool Open(int port) override;
  void SetSpeed(std::int32_t bitsPerSecond) override;
  void SendByte(std::uint8_t byte) override;
  bool ByteWaiting() override;
  std::uint8_t ReceiveByte() override;
  // What the script has fed and the door not read is what the line holds.
  void DropInput() override {
    input.clear();
    ++inputDrops;
  }
  bool CarrierPresent() override;
  void WritePending() override {}
  void FlushOutput() override { ++flushes; }
  void Close() override { closed = true; }
  int InputFd() const override { return -1; }
  std::string Identity() const override { return "Loopback test line"; }

  // Script.
  void Feed(std::string_view bytes) {
    for (char c : bytes) input.push_back(static_cast<std::uint8_t>(c));
  }
  void DropCarrier() { carrier = false; }
  void DropCarrierAfterSending(std::size_t bytes) { dropAfter = sent.size() + bytes; }
  // Returns and forgets what was sent so far.
  std::string TakeSent();

  // What happened.
  std::string sent;
  std::deque<std::uint8_t> input;
  bool carrier = true;
  bool openResult = true;
  bool opened = false;
  bool closed = false;
  int openedPort = -1;
  std::int32_t speed = -1;
  int flushes = 0;
  int inputDrops = 0;
  std::size_t dropAfter = static_cast<std::size_t>(-1);
};
