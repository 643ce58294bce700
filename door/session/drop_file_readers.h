// The drop-file readers, one per format: each reads its file from the
// drop-file directory into the caller members of the session. The BBS type
// table names which one a session uses.
#pragma once

void ReadDorinfo();
void ReadInfoBbs();
void ReadChainTxt();
void ReadDoorSys();
void ReadSfdoorsDat();
void ReadJumperDat();
void ReadTribbsSys();
void ReadDoor32Sys();
