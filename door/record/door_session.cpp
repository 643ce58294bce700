#include "door/record/door_session.h"

namespace {

// The one instance, reached only through the two accessors.
DoorSession doorSession;

}  // namespace

const DoorSession& Session() {
  return doorSession;
}

DoorSession& WritableSession() {
  return doorSession;
}
