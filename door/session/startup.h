// Session start-up and shutdown: StartDoor composes the session from values
// in its fixed order; FinishSession, which the program's entry runs once
// with the session's end, logs the end, releases the line and puts the local
// screen and the sysop's terminal back.
#pragma once

#include <cstdint>
#include <string_view>

#include "door/record/door_configuration.h"
#include "door/record/door_session.h"
#include "door/session/command_line.h"
#include "door/terminal/door_sink.h"
#include "door/terminal/key_input.h"
#include "platform/session_end.h"

// programName: the game's, for the status line; configName: its
// configuration file; commandLine: as the program's entry read it;
// multitasker: the environment code found before the game's first statement;
// out: the door's sink, made by the program's entry: start-up sets its
// encoding for the caller's line, and binds it to the wait for a line that
// does not drain; the key loop is handed it by whoever reads a key; keys:
// the session's key loop, fresh, which the charset probe reads through (the
// keys typed meanwhile stay queued in it for the menu). Returns the session
// composed, which the door reads from then on and hands down to the game.
const DoorSession& StartDoor(std::string_view programName, std::string_view configName,
                             const CommandLine& commandLine, std::uint8_t multitasker,
                             DoorSink& out, KeyLoop& keys);
// Opens the caller's line; a wait for it to drain draws its endings on out.
void OpenLine(DoorSink& out);
// The shutdown of a session that ended with end, in its order: the door
// log's end line, the output still queued sent (within the ending's bound),
// the line closed (kept with XFOSSIL), the local screen's mode and cursor
// put back, then the sysop's terminal. Returns the exit code.
int FinishSession(const SessionEnd& end);
// The line released and the local screen put back (FinishSession's middle
// steps).
void ReleaseLineAndScreen();

// For a command run without a session (from cron): the configuration it read
// quietly becomes a fresh session's, with no caller, line or screen, so that
// the door log has the file's LOGFILE.
void StartWithoutCaller(const DoorConfiguration& configuration);

// Tests: start-up keeps the line already selected in the serial component
// (a LoopbackLine) instead of choosing one from the settings.
void KeepSelectedLineForTests(bool keep);
