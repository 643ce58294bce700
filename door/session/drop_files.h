// Drop files: ReadDropFile reads the one the configuration's BBS type names
// from its drop-file directory and returns the caller it describes, or runs
// the maintenance session or the local logon, which give a caller of their
// own. Start-up takes the caller into the session (TakeCaller, with the
// after-steps every caller gets).
#pragma once

#include "door/session/drop_file_caller.h"

DropFileCaller ReadDropFile(const DropFileSource& source);
