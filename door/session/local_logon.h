// The local sessions, with no BBS behind the door: the local logon asks the
// person at the local keyboard for a name, the maintenance session is the
// sysop's; both return a caller with fixed local values, as a drop-file
// reader returns its caller.
#pragma once

#include "door/session/drop_file_caller.h"

DropFileCaller LocalLogon(const DropFileSource& source);
DropFileCaller MaintenanceSession(const DropFileSource& source);
