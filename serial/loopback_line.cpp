#include "serial/loopback_line.h"

bool LoopbackLine::Open(int port) {
  opened = true;
  openedPort = port;
  return openResult;
}

void LoopbackLine::SetSpeed(std::int32_t bitsPerSecond) {
  speed = bitsPerSecond;
}

void LoopbackLine::SendByte(std::uint8_t byte) {
  if (!carrier) return;  // a line without carrier drops what it is given
  sent += static_cast<char>(byte);
  if (sent.size() >= dropAfter) carrier = false;
}

bool LoopbackLine::ByteWaiting() {
  return !input.empty();
}

std::uint8_t LoopbackLine::ReceiveByte() {
  if (input.empty()) return 0;
  const std::uint8_t byte = input.front();
  input.pop_front();
  return byte;
}

bool LoopbackLine::CarrierPresent() {
  return carrier;
}

std::string LoopbackLine::TakeSent() {
  std::string out;
  out.swap(sent);
  if (dropAfter != static_cast<std::size_t>(-1)) dropAfter -= out.size();
  return out;
}
