// Line input at the local console: what the local logon asks for, typed on
// the local keyboard with ordinary editing and echoed on the local console.
#pragma once

#include <string>

// Reads one line at the console's cursor (backspace or delete erases),
// echoed on the local console, ended by Enter (CR or LF); at most maxLength
// characters are kept. Extended and other control keys are left out. Waits
// through LocalNextCode, so a keyboard that can bring no more keys ends the
// program.
std::string LocalReadLine(int maxLength);
