#include "door/record/door_session.h"

DoorSession doorSession;

void ResetDoorSession() {
  doorSession = DoorSession{};
}
