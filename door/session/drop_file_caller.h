// What a drop file says about the caller and the call, as its parser reads
// it from the file's lines (or bytes), before any of it reaches the session.
// The formats name different things: what a format leaves out stays unset
// and leaves the session's member as it was.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct DropFileCaller {
  std::string firstName;
  std::string lastName;
  std::int32_t baud = 0;  // 0: a local session
  bool local = false;
  std::uint16_t securityLevel = 0;
  std::int16_t minutesLeft = 0;
  std::uint8_t graphicsLevel = 1;  // 1 plain, 2 low, 3 ANSI colour, 5 RIP

  std::optional<std::uint8_t> commPort;
  std::optional<std::uint8_t> nodeNumber;
  std::optional<std::int32_t> lockedBaud;
  std::optional<std::string> bbsName;
  std::optional<std::string> sysopFirstName;
  std::optional<std::string> sysopLastName;
  // DOOR32.SYS: the comm type, and the socket's handle for a telnet line.
  std::optional<int> door32CommType;
  std::optional<int> door32Handle;

  friend bool operator==(const DropFileCaller&, const DropFileCaller&) = default;
};

// Puts what the drop file said into the session's caller members.
void ApplyDropFileCaller(const DropFileCaller& caller);
