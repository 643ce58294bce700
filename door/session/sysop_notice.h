// A notice for the sysop while the door starts: a line on the local screen
// only (never sent to the caller) and the same line in the door log. The
// game's first screen clears the local screen at once, so when the sysop's
// terminal shows it the door pauses long enough for the line to be read.
#pragma once

#include <string_view>

void SysopNotice(std::string_view text);
