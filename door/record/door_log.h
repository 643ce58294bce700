// The door log (LOGFILE): one line per event with date and time, node and
// caller, appended whole line by whole line so several nodes can share one
// log. A log that cannot be opened or written never stops or changes a
// session. Off when no LOGFILE is configured.
//
// Names and texts come from drop files and callers, so the log never holds
// a control byte raw (a `cat` of the log would obey it): every byte below
// 0x20 and 0x7F is written as \xHH (ESC as \x1b) and a backslash as \\.
// Bytes from 0x80 up are CP437 text and stay as they are.
#pragma once

#include <string>
#include <string_view>

// Appends one event line, when a log is configured.
void LogEvent(std::string_view event);
// Remembers why the session is ending (quit, carrier lost, time used up, idle
// time-out, sysop eject, an error); the shutdown logs it with the exit code.
void NoteEndReason(std::string_view reason);
// The reason noted so far (empty when none).
std::string_view EndReason();
// text with its control bytes and backslashes escaped as the log writes them.
std::string EscapedForLog(std::string_view text);
