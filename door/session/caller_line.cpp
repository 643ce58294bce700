#include "door/session/caller_line.h"

#include "door/record/door_session.h"
#include "door/session/bbs_types.h"
#include "serial/serial_device.h"
#include "serial/serial_port.h"

namespace {
constexpr int door32Telnet = 2;

// The maintenance session and the local logon: no BBS behind the door.
bool LocalSessionType() {
  const BbsType type = SessionBbsType();
  return type == BbsType::maintenance || type == BbsType::localLogon;
}
}  // namespace

bool LineForcedRemote() {
  const bool asked = doorSession.useStdio || !doorSession.connectTarget.empty();
  return asked && !LocalSessionType();
}

CallerLine ChooseCallerLine() {
  if (doorSession.localMode) return CallerLine::local;
  if (!doorSession.connectTarget.empty()) return CallerLine::connectBack;
  if (SessionBbsType() == BbsType::door32 && doorSession.door32CommType == door32Telnet) {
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
  if (LocalSessionType()) return true;
  // DOOR32.SYS decides its line itself.
  if (SessionBbsType() == BbsType::door32) return false;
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
