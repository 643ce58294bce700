// The drop-file readers, one per format: each reads its file from the
// drop-file directory and returns the caller it describes; a file that
// cannot be had ends the session with the format's framed error. The BBS
// type table names which one a session uses.
#pragma once

#include "door/session/drop_file_caller.h"

DropFileCaller ReadDorinfo(const DropFileSource& source);
DropFileCaller ReadInfoBbs(const DropFileSource& source);
DropFileCaller ReadChainTxt(const DropFileSource& source);
DropFileCaller ReadDoorSys(const DropFileSource& source);
DropFileCaller ReadSfdoorsDat(const DropFileSource& source);
DropFileCaller ReadJumperDat(const DropFileSource& source);
DropFileCaller ReadTribbsSys(const DropFileSource& source);
DropFileCaller ReadDoor32Sys(const DropFileSource& source);
