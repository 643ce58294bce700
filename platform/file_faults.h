// What a file's error number means to the door: the system's own text for
// it (for the door log and the sysop's screen), which faults are a lack of
// space rather than a broken file or disk, and the words for a file that
// cannot be opened.
#pragma once

#include <string>
#include <string_view>

// The system's description of an error number, e.g. "No space left on device".
std::string ErrorText(int errorNumber);
// The disk or the quota is full, or the file has reached the size limit the
// process runs under (ENOSPC, EDQUOT, EFBIG).
bool IsLackOfSpace(int errorNumber);
// No file of that name (ENOENT).
bool IsNoSuchFile(int errorNumber);

// Why the file at path could not be opened, errorNumber being the open's
// error: "not a regular file (a directory)" and the like when the door
// refused it for its kind (EINVAL), otherwise the error's own text.
std::string CannotOpenText(std::string_view path, int errorNumber);
