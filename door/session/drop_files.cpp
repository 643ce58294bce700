#include "door/session/drop_files.h"

#include <string>

#include "door/record/door_session.h"
#include "door/session/bbs_types.h"
#include "platform/text_case.h"

namespace {

template <std::size_t N>
void UpperCase(BoundedString<N>& name) {
  name = UpperCased(name.View());
}

}  // namespace

void ReadDropFile() {
  doorSession.callerBaud = 0;
  // The configuration reader accepts no code the table does not have.
  if (const BbsTypeEntry* type = BbsTypeOfCode(doorSession.bbsType)) type->read();
  FinishDropFile();
}

void FinishDropFile() {
  UpperCase(doorSession.callerFirstName);
  UpperCase(doorSession.callerLastName);
  doorSession.ansiCapable = doorSession.graphicsLevel >= 3;
  if (static_cast<std::int32_t>(doorSession.minutesLeft) >
      static_cast<std::int32_t>(doorSession.maxTime)) {
    doorSession.minutesLeft = static_cast<std::int16_t>(doorSession.maxTime);
  }
}
