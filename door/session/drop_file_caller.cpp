#include "door/session/drop_file_caller.h"

#include "platform/printable_text.h"
#include "platform/text_case.h"

namespace {

template <std::size_t N>
void KeepName(BoundedString<N>& name) {
  name = PrintableText(UpperCased(name.View()));
}

}  // namespace

void TakeCaller(DoorSession& session, const DropFileCaller& caller) {
  session.callerFirstName = caller.firstName;
  session.callerLastName = caller.lastName;
  session.callerBaud = caller.baud;
  session.localMode = caller.local;
  session.securityLevel = caller.securityLevel;
  session.minutesLeft = caller.minutesLeft;
  session.graphicsLevel = caller.graphicsLevel;
  if (caller.commPort) session.commPort = *caller.commPort;
  if (caller.nodeNumber) session.nodeNumber = *caller.nodeNumber;
  if (caller.lockedBaud) session.lockedBaud = *caller.lockedBaud;
  if (caller.bbsName) session.bbsName = *caller.bbsName;
  if (caller.sysopFirstName) session.sysopFirstName = *caller.sysopFirstName;
  if (caller.sysopLastName) session.sysopLastName = *caller.sysopLastName;

  KeepName(session.callerFirstName);
  KeepName(session.callerLastName);
  // Both taken as signed 32-bit numbers: a negative count stays as it is.
  const std::uint16_t maxTime = session.configuration.maxTime;
  if (static_cast<std::int32_t>(session.minutesLeft) > static_cast<std::int32_t>(maxTime)) {
    session.minutesLeft = static_cast<std::int16_t>(maxTime);
  }
}
