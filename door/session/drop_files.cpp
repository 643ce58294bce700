#include "door/session/drop_files.h"

#include <string>

#include "door/record/door_session.h"
#include "door/session/local_logon.h"
#include "door/session/pcboard.h"
#include "platform/text_case.h"

namespace {

template <std::size_t N>
void UpperCase(BoundedString<N>& name) {
  name = UpperCased(name.View());
}

}  // namespace

void MaintenanceSession() {
  doorSession.localMode = true;
  doorSession.callerFirstName = "SYSTEM";
  doorSession.callerLastName = "MAINTENANCE";
  doorSession.minutesLeft = 120;
  doorSession.graphicsLevel = 3;
}

void ReadDropFile() {
  doorSession.callerBaud = 0;
  switch (doorSession.bbsType) {
    case 0:
      MaintenanceSession();
      break;
    case 1:
      LocalLogon();
      break;
    case 3:
    case 7:
    case 9:
      ReadDorinfo();
      break;
    case 4:
      ReadPcboardOld();
      break;
    case 5:
      ReadChainTxt();
      break;
    case 6:
    case 10:
      ReadPcboardNew();
      break;
    case 8:
      ReadInfoBbs();
      break;
    case 11:
      ReadDoorSys();
      break;
    case 12:
      ReadSfdoorsDat();
      break;
    case 13:
      ReadJumperDat();
      break;
    case 14:
      ReadTribbsSys();
      break;
    case 15:
      ReadDoor32Sys();
      break;
    default:
      break;  // the configuration reader accepts no other code
  }
  UpperCase(doorSession.callerFirstName);
  UpperCase(doorSession.callerLastName);
  doorSession.ansiCapable = doorSession.graphicsLevel >= 3;
  if (static_cast<std::int32_t>(doorSession.minutesLeft) >
      static_cast<std::int32_t>(doorSession.maxTime)) {
    doorSession.minutesLeft = static_cast<std::int16_t>(doorSession.maxTime);
  }
}
