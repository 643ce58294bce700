// Session start-up and shutdown: StartDoor brings the door layer up in its
// fixed order and registers ShutdownDoor, which runs once on every path out
// of the program, releases the line and puts the local screen back.
#pragma once

#include <string_view>

void StartDoor(std::string_view configName);
void OpenLine();
void ShutdownDoor();

// Tests: start-up keeps the line already selected in the serial component
// (a LoopbackLine) instead of choosing one from the settings.
void KeepSelectedLineForTests(bool keep);
