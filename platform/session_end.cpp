#include "platform/session_end.h"

std::string EndReasonText(const SessionEnd& end) {
  switch (end.reason) {
    case EndReason::quit:
      return "quit";
    case EndReason::carrierLost:
      return "carrier lost";
    case EndReason::timeUsedUp:
      return "time used up";
    case EndReason::idleTimeOut:
      return "idle time-out";
    case EndReason::sysopEject:
      return "sysop eject";
    case EndReason::terminatedBySignal:
      return "terminated by signal " + std::to_string(end.signalNumber);
    case EndReason::error:
      return "error";
    case EndReason::portFailure:
      return "port failure";
    case EndReason::noTerminal:
      return "no terminal";
    case EndReason::configurationUnreadable:
      return "configuration file unreadable";
    case EndReason::configurationReadFault:
      return "configuration file read fault";
    case EndReason::invalidConfiguration:
      return "invalid configuration";
    case EndReason::dropFileMissing:
      return "drop file missing";
    case EndReason::dropFileUnreadable:
      return "drop file unreadable";
    case EndReason::dropFileTooShort:
      return "drop file too short";
  }
  return "error";
}

std::string SessionEndLine(const SessionEnd& end) {
  return "session end: " + EndReasonText(end) + " (exit code " + std::to_string(end.exitCode) + ")";
}
