#include "door/session/caller_line.h"

#include "door/session/bbs_types.h"
#include "serial/serial_device.h"
#include "serial/serial_port.h"

namespace {
constexpr int door32Telnet = 2;

// The maintenance session and the local logon: no BBS behind the door.
bool LocalSessionType(const DoorConfiguration& configuration) {
  const BbsType type = BbsTypeOf(configuration);
  return type == BbsType::maintenance || type == BbsType::localLogon;
}
}  // namespace

bool LineForcedRemote(const DoorConfiguration& configuration) {
  const bool asked = configuration.useStdio || !configuration.connectTarget.empty();
  return asked && !LocalSessionType(configuration);
}

CallerLine ChooseCallerLine(const DoorConfiguration& configuration, bool localMode,
                            const DropFileCaller& caller) {
  if (localMode) return CallerLine::local;
  if (!configuration.connectTarget.empty()) return CallerLine::connectBack;
  if (BbsTypeOf(configuration) == BbsType::door32 && caller.door32CommType == door32Telnet) {
    // A package that could not pass its socket (handle -1, or a number that
    // is no connected socket) leaves the caller on standard input and output.
    return IsConnectedSocket(caller.door32Handle.value_or(-1)) ? CallerLine::telnetSocket
                                                               : CallerLine::standardIo;
  }
  if (configuration.useStdio || configuration.remoteOnStdio) return CallerLine::standardIo;
  if (configuration.deviceKeepsSpeed) return CallerLine::digiBoard;
  return CallerLine::serialDevice;
}

bool SysopTerminalFreeBeforeDropFile(const DoorConfiguration& configuration) {
  // The maintenance session and the local logon are always local: the
  // terminal is the sysop's, whatever the line settings say.
  if (LocalSessionType(configuration)) return true;
  // DOOR32.SYS decides its line itself.
  if (BbsTypeOf(configuration) == BbsType::door32) return false;
  return !configuration.useStdio && !configuration.remoteOnStdio;
}

std::string SelectCallerLine(CallerLine line, const DoorConfiguration& configuration,
                             std::uint8_t commPort, const DropFileCaller& caller) {
  switch (line) {
    case CallerLine::connectBack:
      SelectConnectBack(configuration.connectTarget);
      break;
    case CallerLine::telnetSocket:
      SelectTelnetSocket(caller.door32Handle.value_or(-1));
      break;
    case CallerLine::standardIo:
      return SelectFossil();
    case CallerLine::digiBoard:
      return SelectDigiBoard(ComDevicePath(commPort, configuration.comDevices));
    case CallerLine::serialDevice:
      SelectInternalUart(ComDevicePath(commPort, configuration.comDevices));
      break;
    case CallerLine::local:
      break;
  }
  return {};
}
