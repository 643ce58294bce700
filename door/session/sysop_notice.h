// A notice for the sysop that something is wrong while the door starts (the
// scores cannot be kept): a line on the local screen only (never sent to the
// caller), and the same line as an error line in the door log and the system
// log. The game's first screen clears the local screen at once, so when the
// sysop's terminal shows it the door pauses long enough for the line to be
// read.
#pragma once

#include <string_view>

void SysopNotice(std::string_view text);
