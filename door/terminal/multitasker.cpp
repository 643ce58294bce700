#include "door/terminal/multitasker.h"

#include <array>
#include <string_view>

#include "door/record/door_session.h"
#include "door/terminal/carrier.h"
#include "door/terminal/output.h"
#include "platform/colours.h"
#include "platform/local_console.h"
#include "platform/waiting.h"
#include "serial/serial_port.h"

namespace {

// The start-up line for each environment code.
constexpr std::array<std::string_view, 7> environmentNames = {
    "No Multiplexer Detected", "DESQview Detected", "Windows 3.xx Detected",
    "OS/2 Detected",           "Win/NT Detected",   "Dos 5.0 with Network Detected",
    "Dos 5.0+ Detected",
};

void WriteLocalLine(std::string_view text) {
  ConsoleWrite(text.substr(0, 255));
  ConsoleLineBreak();
}

}  // namespace

// No DOS multiplexer answers here: the environment is "none found".
std::uint8_t DetectMultitasker() {
  return 0;
}

// DESQview is never present, so its pause is never used.
int CheckDesqview() {
  return 0;
}

void GiveTimeSlice() {
  WritePendingOutput();
  PassWaitPoint();
}

void ShowMultitasker(OutputSink& out, std::string_view driverInfo) {
  // The caller receives only the colour change.
  SetColours(out, colour::green, colour::black);
  const DoorSession& session = Session();
  const std::uint8_t code = session.multitasker;
  WriteLocalLine(code < environmentNames.size() ? environmentNames[code] : environmentNames[0]);
  if (session.configuration.remoteOnStdio || session.configuration.deviceKeepsSpeed) {
    SetForeground(out, colour::lightGreen);
    WriteLocalLine(driverInfo);
  }
  SetColours(out, colour::lightGrey, colour::black);
  GiveTimeSlice();
}

void DoorPause(int ms) {
  WritePendingOutput();
  // A pause cut short by a hang-up ends the session here rather than at the
  // next key or text.
  bool lineInput = false;
  const bool cutShort = Pause(ms, Session().localMode ? -1 : LineInputFd(), lineInput);
  // Nothing came: the next look at the line waits for the next wait.
  NoteLineQuiet(!lineInput);
  if (cutShort) CheckCarrier(Session());
}

bool WaitForKeyOrTimeout(int ms) {
  WritePendingOutput();
  const bool ready = WaitForInput(ms, Session().localMode ? -1 : LineInputFd());
  NoteLineQuiet(!ready);
  return ready;
}
