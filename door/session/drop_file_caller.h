// What a drop file says about the caller and the call, as its parser reads
// it from the file's lines (or bytes), or as a local session gives it, before
// start-up takes it into the session. The formats name different things:
// what a format leaves out stays unset and leaves the session's member as
// the configuration had it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "door/record/door_configuration.h"
#include "door/record/door_session.h"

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
  // DOOR32.SYS: the comm type, and the socket's handle for a telnet line;
  // start-up chooses the line from them.
  std::optional<int> door32CommType;
  std::optional<int> door32Handle;

  friend bool operator==(const DropFileCaller&, const DropFileCaller&) = default;
};

// What a drop-file reader or a local session reads besides its file: the
// configuration (the BBS type, the drop-file directory, the node, the DORINFO
// colour boost, the sysop's names) and, for a local logon started by hand,
// the program's first parameter.
struct DropFileSource {
  const DoorConfiguration& configuration;
  std::string_view firstParameter;
};

// Puts the caller into a session's caller members, then the after-steps
// every caller gets: the names upper case and printable (so that a name from
// a drop file or typed at the local logon never reaches another caller's
// screen as control codes, and new records hold none), cut to 30; the
// minutes capped at the configuration's MAXTIME.
void TakeCaller(DoorSession& session, const DropFileCaller& caller);
