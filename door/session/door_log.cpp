#include "door/session/door_log.h"

#include <cstdio>
#include <string>

#include "door/session/door_session.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {
std::string endReason;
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
  line += caller.empty() ? "(no caller yet)" : caller;
  line += ": ";
  line += event;
  line += '\n';
  // A log that cannot be written never stops or changes a session.
  (void)AppendToFile(doorSession.logFilePath, line);
}

void NoteEndReason(std::string_view reason) {
  endReason = reason;
}

std::string_view EndReason() { return endReason; }
