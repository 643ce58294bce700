#include "door/session/caller_line.h"

#include "door/record/door_session.h"
#include "serial/serial_device.h"
#include "serial/serial_port.h"

namespace {
constexpr std::uint8_t maintenanceType = 0;
constexpr std::uint8_t localLogonType = 1;
constexpr std::uint8_t door32Type = 15;
constexpr int door32Telnet = 2;
}  // namespace

bool LineForcedRemote() {
  const bool asked = doorSession.useStdio || !doorSession.connectTarget.empty();
  return asked && doorSession.bbsType != maintenanceType && doorSession.bbsType != localLogonType;
}

CallerLine ChooseCallerLine() {
  if (doorSession.localMode) return CallerLine::local;
  if (!doorSession.connectTarget.empty()) return CallerLine::connectBack;
  if (doorSession.bbsType == door32Type && doorSession.door32CommType == door32Telnet) {
    // A package that could not pass its socket (handle -1, or a number that
    // is no connected socket) leaves the caller on standard input and output.
    return IsConnectedSocket(doorSession.door32Handle) ? CallerLine::telnetSocket
                                                       : CallerLine::standardIo;
  }
  if (doorSession.useStdio || doorSession.useFossil) return CallerLine::standardIo;
  if (doorSession.useDigi) return CallerLine::digiBoard;
  return CallerLine::serialDevice;
}

bool SysopTerminalFreeBeforeDropFile() {
  // The maintenance session and the local logon are always local: the
  // terminal is the sysop's, whatever the line settings say.
  if (doorSession.bbsType == maintenanceType || doorSession.bbsType == localLogonType) return true;
  // DOOR32.SYS decides its line itself.
  if (doorSession.bbsType == door32Type) return false;
  return !doorSession.useStdio && !doorSession.useFossil;
}

std::string SelectCallerLine(CallerLine line) {
  switch (line) {
    case CallerLine::connectBack:
      SelectConnectBack(doorSession.connectTarget);
      break;
    case CallerLine::telnetSocket:
      SelectTelnetSocket(doorSession.door32Handle);
      break;
    case CallerLine::standardIo:
      return SelectFossil();
    case CallerLine::digiBoard:
      return SelectDigiBoard(ComDevicePath(doorSession.commPort, doorSession.comDevices));
    case CallerLine::serialDevice:
      SelectInternalUart(ComDevicePath(doorSession.commPort, doorSession.comDevices));
      break;
    case CallerLine::local:
      break;
  }
  return {};
}
