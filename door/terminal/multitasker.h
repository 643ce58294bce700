// Multitasker detection and time slicing. There is no DOS multiplexer on
// Linux: detection reports code 0 ("No Multiplexer Detected"), and giving up
// the time slice is a wait point that does not block: queued line output is
// written, the presenter repaints, a termination request ends the program.
// The processor is given up where the door really waits: in DoorPause and in
// WaitForKeyOrTimeout, which block in poll until input or the time is up.
#pragma once

#include <cstdint>
#include <string_view>

#include "door/terminal/output_sink.h"

// The environment code (0..6): start-up keeps it in the session.
std::uint8_t DetectMultitasker();
int CheckDesqview();
void GiveTimeSlice();
// The session's environment on the local console, and driverInfo when a
// FOSSIL or DigiBoard kind of line is configured; the caller receives only
// the colour changes around it.
void ShowMultitasker(OutputSink& out, std::string_view driverInfo);

// The door's pauses (error frames, the idle and eject farewells, the port
// failure, frame pacing): queued output is written first, so the caller sees
// it. A hang-up of the line or the sysop's terminal ends the pause at once,
// and the session with it (carrier loss).
void DoorPause(int ms);
// A key wait's block: queued output written, presenter repainted, then a
// poll on the line and the keyboard for at most ms.
// False when it ran out with nothing come: the line need not be read.
bool WaitForKeyOrTimeout(int ms);
