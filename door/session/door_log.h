// The door log (LOGFILE): one line per event with date and time, node and
// caller, appended whole line by whole line so several nodes can share one
// log. A log that cannot be opened or written never stops or changes a
// session. Off when no LOGFILE is configured.
#pragma once

#include <string_view>

// Appends one event line, when a log is configured.
void LogEvent(std::string_view event);
// Remembers why the session is ending (quit, carrier lost, time used up, idle
// time-out, sysop eject, an error); the shutdown logs it with the exit code.
void NoteEndReason(std::string_view reason);
// The reason noted so far (empty when none).
std::string_view EndReason();
