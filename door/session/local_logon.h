// The local sessions, with no BBS behind the door: the local logon asks the
// person at the local keyboard for a name, the maintenance session is the
// sysop's; both give the session fixed local values.
#pragma once

void LocalLogon();
void MaintenanceSession();
