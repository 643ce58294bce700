// Session start-up and shutdown: StartDoor brings the door layer up in its
// fixed order and registers ShutdownDoor, which runs once on every path out
// of the program, releases the line and puts the local screen back.
#pragma once

#include <string_view>

#include "door/terminal/door_sink.h"

// out is the door's sink, made by the program's entry: start-up sets its
// encoding for the caller's line, and the waits draw on it from here on.
void StartDoor(std::string_view configName, DoorSink& out);
void OpenLine();
void ShutdownDoor();

// Tests: start-up keeps the line already selected in the serial component
// (a LoopbackLine) instead of choosing one from the settings.
void KeepSelectedLineForTests(bool keep);
