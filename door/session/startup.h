// Session start-up and shutdown: StartDoor composes the session from values
// in its fixed order and registers ShutdownDoor, which runs once on every
// path out of the program, releases the line and puts the local screen back.
#pragma once

#include <cstdint>
#include <string_view>

#include "door/record/door_configuration.h"
#include "door/session/command_line.h"
#include "door/terminal/door_sink.h"

// programName: the game's, for the status line; configName: its
// configuration file; commandLine: as the program's entry read it;
// multitasker: the environment code found before the game's first statement;
// out: the door's sink, made by the program's entry: start-up sets its
// encoding for the caller's line, and binds it to the wait for a line that
// does not drain; the key loop is handed it by whoever reads a key.
void StartDoor(std::string_view programName, std::string_view configName,
               const CommandLine& commandLine, std::uint8_t multitasker, DoorSink& out);
// Opens the caller's line; a wait for it to drain draws its endings on out.
void OpenLine(DoorSink& out);
void ShutdownDoor();

// For a command run without a session (from cron): the configuration it read
// quietly becomes a fresh session's, with no caller, line or screen, so that
// the door log has the file's LOGFILE.
void StartWithoutCaller(const DoorConfiguration& configuration);

// Tests: start-up keeps the line already selected in the serial component
// (a LoopbackLine) instead of choosing one from the settings.
void KeepSelectedLineForTests(bool keep);
