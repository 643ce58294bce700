// Which line carries the caller, decided from the configuration and the
// drop file: a connect-back, an inherited telnet socket, standard input and
// output, or the serial device (keeping its own rate under DIGI). The same
// decision tells whether the terminal on standard input and output is free
// for the sysop's screen, which must never be opened on the caller's line.
#pragma once

#include <string>

enum class CallerLine { local, connectBack, telnetSocket, standardIo, digiBoard, serialDevice };

// STDIO and a connect-back target make a session with a drop file remote
// whatever the drop file says about its port; the maintenance session and
// the local logon stay local.
bool LineForcedRemote();

// The line for the session as it stands after the drop file was read.
CallerLine ChooseCallerLine();

// Before the drop file is read: the configuration alone already shows that
// the caller cannot be on standard input and output.
bool SysopTerminalFreeBeforeDropFile();

// Makes the chosen line the serial component's line (the serial device of
// the session's port, by its COMDEVICE path when one is set); returns the identity
// text of a FOSSIL or DigiBoard kind of line (standard input and output,
// the serial device keeping its rate), empty for the others.
std::string SelectCallerLine(CallerLine line);
