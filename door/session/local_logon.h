// The local logon: with no BBS behind the door, the person at the local
// keyboard is asked for a name and the session gets fixed local values.
#pragma once

void LocalLogon();
