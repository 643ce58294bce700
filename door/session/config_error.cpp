#include "door/session/config_error.h"

#include <string>

#include "door/record/door_log.h"
#include "door/terminal/multitasker.h"
#include "platform/local_console.h"

void ConfigError(std::string_view message, std::string_view logDetail) {
  ConsoleWrite("\a\a");
  ConsoleWriteLine("ERROR: " + std::string(message));
  ConsoleWrite("\a\a");
  std::string logged = "error: " + std::string(message);
  if (!logDetail.empty()) logged += ": " + std::string(logDetail);
  LogEvent(logged);
  DoorPause(2000);
}
