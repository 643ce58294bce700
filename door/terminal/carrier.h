// The carrier guard: the ending when the caller is gone (the line's carrier
// lost, or a hang-up of a local session). It sits below the output
// primitives, which end the session before a text sent to a caller known to
// be gone, and below the key loop, whose ticks do the same, and the pauses,
// which ask the line when they are cut short.
#pragma once

#include "door/record/door_session.h"

// The sysop's notice on the local console, then the session's end (carrier
// lost, exit code 0) thrown.
[[noreturn]] void HandleCarrierLoss();
// Ends the program through HandleCarrierLoss when the caller is gone: the
// line's carrier lost in a remote session, a hang-up (SIGHUP, the sysop's
// terminal gone) in a local one.
void CheckCarrier(const DoorSession& session);
// The same from what is known without asking the line (what the waits, the
// reads and the writes found): no system call.
void CheckKnownCarrier(const DoorSession& session);
