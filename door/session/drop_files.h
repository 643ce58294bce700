// Drop files: ReadDropFile reads the one bbsType names from dropFilePath and
// fills the caller members of the session, or runs the maintenance session or
// the local logon; then the common after-steps (the names upper-cased and
// made printable, ansiCapable, the maxTime cap).
#pragma once

void ReadDropFile();
// The after-steps alone, on the caller members as they stand.
void FinishDropFile();
