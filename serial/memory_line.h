// MemoryLine: a line whose far end is a byte buffer. Everything the door
// sends is kept in order, the carrier never drops and nothing is ever
// received, so a screen drawn through the door's output primitives can be
// kept as the exact bytes a caller would have received (an ANSI bulletin).
#pragma once

#include <cstdint>
#include <string>

#include "serial/serial_back_end.h"

class MemoryLine : public SerialBackEnd {
 public:
  bool Open(int) override { return true; }
  void SetSpeed(std::int32_t) override {}
  void SendByte(std::uint8_t byte) override { sent += static_cast<char>(byte); }
  bool ByteWaiting() override { return false; }
  std::uint8_t ReceiveByte() override { return 0; }
  void DropInput() override {}
  bool CarrierPresent() override { return true; }
  void WritePending() override {}
  void FlushOutput() override {}
  void Close() override {}
  int InputFd() const override { return -1; }
  std::string Identity() const override { return "Memory buffer"; }

  std::string sent;
};
