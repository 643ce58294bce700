#include "door/session/drop_file_caller.h"

#include "door/record/door_session.h"

void ApplyDropFileCaller(const DropFileCaller& caller) {
  doorSession.callerFirstName = caller.firstName;
  doorSession.callerLastName = caller.lastName;
  doorSession.callerBaud = caller.baud;
  doorSession.localMode = caller.local;
  doorSession.securityLevel = caller.securityLevel;
  doorSession.minutesLeft = caller.minutesLeft;
  doorSession.graphicsLevel = caller.graphicsLevel;
  if (caller.commPort) doorSession.commPort = *caller.commPort;
  if (caller.nodeNumber) doorSession.nodeNumber = *caller.nodeNumber;
  if (caller.lockedBaud) doorSession.lockedBaud = *caller.lockedBaud;
  if (caller.bbsName) doorSession.bbsName = *caller.bbsName;
  if (caller.sysopFirstName) doorSession.sysopFirstName = *caller.sysopFirstName;
  if (caller.sysopLastName) doorSession.sysopLastName = *caller.sysopLastName;
  if (caller.door32CommType) doorSession.door32CommType = *caller.door32CommType;
  if (caller.door32Handle) doorSession.door32Handle = *caller.door32Handle;
}
