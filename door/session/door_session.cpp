#include "door/session/door_session.h"

DoorSession doorSession;

void ResetDoorSession() { doorSession = DoorSession{}; }
