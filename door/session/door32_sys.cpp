// DOOR32.SYS, the drop file of the BBS packages that hand the door a telnet
// socket rather than a serial port. Line 1 is the comm type (0 local,
// 1 serial, 2 telnet) and line 2 the handle: the serial port number, or the
// descriptor number of the inherited socket. Start-up picks the line from
// what this reader stores; the rest is the caller as the other formats give it.

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "door/record/door_session.h"
#include "door/session/drop_file_readers.h"
#include "door/session/drop_file_text.h"
#include "platform/local_console.h"

namespace {

constexpr int commTypeSerial = 1;
constexpr int commTypeTelnet = 2;

// The socket's descriptor number, -1 when the line names none (the package
// could not pass one, or the line is no number at all).
int SocketHandle(std::string_view line) {
  const std::optional<std::int64_t> handle = ParseNumber(line);
  if (!handle || *handle < 0 || *handle > INT_MAX) return -1;
  return static_cast<int>(*handle);
}

// Line 10: 0 ASCII, 1 ANSI, 2 AVATAR, 3 RIP, 4 MaxGraphics.
std::uint8_t EmulationLevel(std::int64_t emulation) {
  switch (emulation) {
    case 1:
    case 2:
    case 4:
      return 3;
    case 3:
      return 5;
    default:
      return 1;
  }
}

}  // namespace

void ReadDoor32Sys() {
  ConsoleWriteLine("Opening \"DOOR32.SYS\".");
  const std::vector<std::string> lines = ReadDropFileLines("DOOR32.SYS", "Cannot load DOOR32.SYS");

  const std::int64_t commType = NumberOrZero(LineAt(lines, 1));
  doorSession.door32CommType = static_cast<int>(commType);
  if (commType == commTypeTelnet) doorSession.door32Handle = SocketHandle(LineAt(lines, 2));
  if (commType == commTypeSerial) doorSession.commPort = NumberAs<std::uint8_t>(LineAt(lines, 2));
  // Only a serial or telnet line has a caller on the far end.
  doorSession.localMode = commType != commTypeSerial && commType != commTypeTelnet;

  doorSession.callerBaud = NumberAs<std::int32_t>(LineAt(lines, 3));
  doorSession.bbsName = LineAt(lines, 4);
  const NameParts name = SplitName(UpperCased(LineAt(lines, 6)));
  doorSession.callerFirstName = name.first;
  doorSession.callerLastName = name.last;
  doorSession.securityLevel = NumberAs<std::uint16_t>(LineAt(lines, 8));
  doorSession.minutesLeft = NumberAs<std::int16_t>(LineAt(lines, 9));
  doorSession.graphicsLevel = EmulationLevel(NumberOrZero(LineAt(lines, 10)));
  const std::uint8_t node = NumberAs<std::uint8_t>(LineAt(lines, 11));
  if (node > 0) doorSession.nodeNumber = node;
}
