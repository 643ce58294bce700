#include <string>

#include "door/session/configuration.h"
#include "door/session/door_log.h"
#include "door/terminal/multitasker.h"
#include "platform/local_console.h"

void ConfigError(std::string_view message) {
  ConsoleWrite("\a\a");
  ConsoleWriteLine("ERROR: " + std::string(message));
  ConsoleWrite("\a\a");
  LogEvent("error: " + std::string(message));
  DoorPause(2000);
}
