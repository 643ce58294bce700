// DOOR32.SYS, the drop file of the BBS packages that hand the door a telnet
// socket rather than a serial port. Line 1 is the comm type (0 local,
// 1 serial, 2 telnet) and line 2 the handle: the serial port number, or the
// descriptor number of the inherited socket. Start-up picks the line from
// what this reader returns; the rest is the caller as the other formats give it.

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "door/session/drop_file_caller.h"
#include "door/session/drop_file_readers.h"
#include "door/session/drop_file_text.h"
#include "door/session/text_drop_files.h"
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

DropFileCaller ParseDoor32Sys(const DropFileLines& lines) {
  DropFileCaller caller;
  const std::int64_t commType = NumberOrZero(LineAt(lines, 1));
  caller.door32CommType = static_cast<int>(commType);
  if (commType == commTypeTelnet) caller.door32Handle = SocketHandle(LineAt(lines, 2));
  if (commType == commTypeSerial) caller.commPort = NumberAs<std::uint8_t>(LineAt(lines, 2));
  // Only a serial or telnet line has a caller on the far end.
  caller.local = commType != commTypeSerial && commType != commTypeTelnet;

  caller.baud = CountAs<std::int32_t>(LineAt(lines, 3));
  caller.bbsName = std::string(LineAt(lines, 4));
  const NameParts name = SplitName(UpperCased(LineAt(lines, 6)));
  caller.firstName = name.first;
  caller.lastName = name.last;
  caller.securityLevel = CountAs<std::uint16_t>(LineAt(lines, 8));
  caller.minutesLeft = CountAs<std::int16_t>(LineAt(lines, 9));
  caller.graphicsLevel = EmulationLevel(NumberOrZero(LineAt(lines, 10)));
  const std::uint8_t node = NumberAs<std::uint8_t>(LineAt(lines, 11));
  if (node > 0) caller.nodeNumber = node;
  return caller;
}

DropFileCaller ReadDoor32Sys(const DropFileSource& source) {
  ConsoleWriteLine("Opening \"DOOR32.SYS\".");
  return ParseDoor32Sys(ReadDropFileLines(source.configuration.dropFilePath.View(), "DOOR32.SYS",
                                          "Cannot load DOOR32.SYS"));
}
