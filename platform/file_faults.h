// What a file's error number means to the door: the system's own text for
// it (for the door log and the sysop's screen), and which faults are a lack
// of space rather than a broken file or disk.
#pragma once

#include <string>

// The system's description of an error number, e.g. "No space left on device".
std::string ErrorText(int errorNumber);
// The disk or the quota is full, or the file has reached the size limit the
// process runs under (ENOSPC, EDQUOT, EFBIG).
bool IsLackOfSpace(int errorNumber);
// No file of that name (ENOENT).
bool IsNoSuchFile(int errorNumber);
