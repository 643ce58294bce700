#include "door/session/drop_files.h"

#include <string>

#include "door/record/door_session.h"
#include "door/session/bbs_types.h"
#include "platform/printable_text.h"
#include "platform/text_case.h"

namespace {

// The caller's name as the door keeps it: upper case, and printable, so that
// a name from a drop file or typed at the local logon never reaches another
// caller's screen as control codes and new records hold none.
template <std::size_t N>
void KeepName(BoundedString<N>& name) {
  name = PrintableText(UpperCased(name.View()));
}

}  // namespace

void ReadDropFile() {
  doorSession.callerBaud = 0;
  // The configuration reader accepts no code the table does not have.
  if (const BbsTypeEntry* type = BbsTypeOfCode(doorSession.bbsType)) type->read();
  FinishDropFile();
}

void FinishDropFile() {
  KeepName(doorSession.callerFirstName);
  KeepName(doorSession.callerLastName);
  doorSession.ansiCapable = doorSession.graphicsLevel >= 3;
  if (static_cast<std::int32_t>(doorSession.minutesLeft) >
      static_cast<std::int32_t>(doorSession.maxTime)) {
    doorSession.minutesLeft = static_cast<std::int16_t>(doorSession.maxTime);
  }
}
