// The door log (LOGFILE): one line per event with date and time, node and
// caller, appended whole line by whole line so several nodes can share one
// log. A log that cannot be opened or written never stops or changes a
// session. Off when no LOGFILE is configured.
//
// The log is UTF-8 text, and names and texts come from drop files, callers,
// and mailers, so it never holds a control byte raw (a `cat` of the log
// would obey it). A line is built from pieces of two kinds (LogText):
// - CP437 text, the door's own words, names and lines of its files: each
//   byte from 0x80 up is written as its Unicode character;
// - a file name as the system or a remote mailer gives it (LogFileName): its
//   UTF-8 characters stay, while a byte that is not part of one and a C1
//   control (U+0080..U+009F, which a terminal obeys like ESC) are escaped.
// In both, a byte below 0x20 and 0x7F are written as \xHH (ESC as \x1b) and
// a backslash as \\.
//
// An error line (LogError: a configuration or drop-file error, a port
// failure, scores not kept, a fault that ends the door) goes to the system
// log as well, with the node and the caller, also when no LOGFILE is
// configured. Every other line stays in the door log alone.
#pragma once

#include <string>
#include <string_view>

// Text for the log, held as the UTF-8 it is written as.
class LogText {
 public:
  LogText() = default;
  // CP437 text.
  LogText(std::string_view cp437);                                  // NOLINT: texts convert freely
  LogText(const char* cp437) : LogText(std::string_view(cp437)) {}  // NOLINT
  LogText(const std::string& cp437) : LogText(std::string_view(cp437)) {}  // NOLINT

  // A file name.
  static LogText FileName(std::string_view name);

  LogText& operator+=(const LogText& more) {
    utf8_ += more.utf8_;
    return *this;
  }
  friend LogText operator+(LogText a, const LogText& b) {
    a += b;
    return a;
  }

  const std::string& Utf8() const { return utf8_; }
  bool Empty() const { return utf8_.empty(); }

 private:
  std::string utf8_;
};

// A file name as a piece of a log line.
inline LogText LogFileName(std::string_view name) {
  return LogText::FileName(name);
}

// Appends one event line, when a log is configured.
void LogEvent(const LogText& event);
// Appends an error line, when a log is configured, and sends it to the
// system log in any case.
void LogError(const LogText& event);
// CP437 text as the log writes it (for the quiet commands' error lines).
std::string EscapedForLog(std::string_view text);
