#include "door/session/config_error.h"

#include <string>

#include "door/terminal/multitasker.h"
#include "platform/local_console.h"

void ConfigError(std::string_view message, const LogText& logDetail) {
  ConsoleWrite("\a\a");
  ConsoleWriteLine("ERROR: " + std::string(message));
  ConsoleWrite("\a\a");
  LogText logged = "error: " + LogText(message);
  if (!logDetail.Empty()) logged += ": " + logDetail;
  LogError(logged);
  DoorPause(2000);
}
