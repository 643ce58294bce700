// Which line carries the caller, decided from the configuration and the
// drop file's caller: a connect-back, an inherited telnet socket, standard
// input and output, or the serial device (keeping its own rate under DIGI).
// The same decision tells whether the terminal on standard input and output
// is free for the sysop's screen, which must never be opened on the
// caller's line.
#pragma once

#include <string>

#include "door/record/door_configuration.h"
#include "door/session/drop_file_caller.h"

enum class CallerLine { local, connectBack, telnetSocket, standardIo, digiBoard, serialDevice };

// STDIO and a connect-back target make a session with a drop file remote
// whatever the drop file says about its port; the maintenance session and
// the local logon stay local.
bool LineForcedRemote(const DoorConfiguration& configuration);

// The line for a session that is local (localMode) or not, once the drop
// file gave its caller.
CallerLine ChooseCallerLine(const DoorConfiguration& configuration, bool localMode,
                            const DropFileCaller& caller);

// Before the drop file is read: the configuration alone already shows that
// the caller cannot be on standard input and output.
bool SysopTerminalFreeBeforeDropFile(const DoorConfiguration& configuration);

// Makes the chosen line the serial component's line (the serial device of
// the session's port, by its COMDEVICE path when one is set; the telnet
// socket of the caller's DOOR32.SYS); returns the identity text of a FOSSIL
// or DigiBoard kind of line (standard input and output, the serial device
// keeping its rate), empty for the others.
std::string SelectCallerLine(CallerLine line, const DoorConfiguration& configuration,
                             std::uint8_t commPort, const DropFileCaller& caller);
