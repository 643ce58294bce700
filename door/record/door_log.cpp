#include "door/record/door_log.h"

#include <cstdio>
#include <string>

#include "door/record/door_session.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {
std::string endReason;
}

std::string EscapedForLog(std::string_view text) {
  static constexpr char hexDigits[] = "0123456789abcdef";
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      escaped += "\\\\";
    } else if (byte < 0x20 || byte == 0x7F) {
      escaped += "\\x";
      escaped += hexDigits[byte >> 4];
      escaped += hexDigits[byte & 0x0F];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

void LogEvent(std::string_view event) {
  if (doorSession.logFilePath.empty()) return;
  const CalendarDate date = TheClock().Today();
  const TimeOfDay time = TheClock().Now();
  char stamp[40];
  std::snprintf(stamp, sizeof stamp, "%04d-%02d-%02d %02d:%02d:%02d", date.year, date.month,
                date.day, time.hour, time.minute, time.second);
  std::string line = stamp;
  line += " node " + std::to_string(doorSession.nodeNumber) + " ";
  std::string caller = doorSession.callerFirstName.Str();
  if (!doorSession.callerLastName.Empty()) {
    caller += ' ';
    caller += doorSession.callerLastName.View();
  }
  line += caller.empty() ? "(no caller yet)" : EscapedForLog(caller);
  line += ": ";
  line += EscapedForLog(event);
  line += '\n';
  // A log that cannot be written never stops or changes a session.
  (void)AppendToFile(doorSession.logFilePath, line);
}

void NoteEndReason(std::string_view reason) {
  endReason = reason;
}

std::string_view EndReason() {
  return endReason;
}
