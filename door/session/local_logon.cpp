// The local logon asks at the local keyboard for the name of whoever sits at
// the BBS machine. Its box is drawn in code page 437 line characters, as the
// local console shows them.
#include "door/session/local_logon.h"

#include <cstdint>
#include <string>

#include "door/record/door_session.h"
#include "door/session/drop_file_text.h"
#include "platform/local_console.h"
#include "platform/local_line_input.h"
#include "platform/program_parameters.h"

namespace {

// The longest line the keyboard hands over; the names keep at most 30 of it.
constexpr int longestTypedLine = 255;

constexpr char boxTopLeft = '\xDA', boxTopRight = '\xBF', boxBottomLeft = '\xC0',
               boxBottomRight = '\xD9', boxHorizontal = '\xC4', boxVertical = '\xB3';
constexpr std::size_t boxInnerWidth = 31;

void WriteBox() {
  const std::string rule(boxInnerWidth, boxHorizontal);
  ConsoleWriteLine(std::string(1, boxTopLeft) + rule + boxTopRight);
  ConsoleWriteLine(std::string(1, boxVertical) + "          Local Logon          " + boxVertical);
  ConsoleWriteLine(std::string(1, boxBottomLeft) + rule + boxBottomRight);
}

std::string AskLine() {
  ConsoleWrite(">");
  return LocalReadLine(longestTypedLine);
}

// A door started by hand with a node number as its first parameter runs as
// that node; a first parameter that is no number (a switch) leaves it alone.
void TakeNodeFromFirstParameter() {
  const auto& parameters = ProgramParameters();
  if (parameters.empty()) return;
  const std::int64_t node = NumberOrZero(parameters.front());
  if (node > 0) doorSession.nodeNumber = static_cast<std::uint8_t>(node);
}

}  // namespace

void LocalLogon() {
  TakeNodeFromFirstParameter();
  doorSession.localMode = true;

  ConsoleWriteLine("");
  WriteBox();
  ConsoleWriteLine("");
  ConsoleWriteLine("Please enter your name below (or leave blank for " +
                   doorSession.sysopFirstName.Str() + " " + doorSession.sysopLastName.Str() + "):");
  const std::string typed = AskLine();

  if (typed.empty()) {
    doorSession.callerFirstName = UpperCased(doorSession.sysopFirstName.View());
    doorSession.callerLastName = UpperCased(doorSession.sysopLastName.View());
  } else {
    const NameParts name = SplitName(UpperCased(typed));
    doorSession.callerFirstName = name.first;
    doorSession.callerLastName = name.last;
  }
  // One word only: the last name is asked for once; an empty answer stands.
  if (doorSession.callerLastName.Empty()) {
    ConsoleWriteLine("Please enter your last name:");
    doorSession.callerLastName = UpperCased(AskLine());
  }

  doorSession.graphicsLevel = 3;
  doorSession.minutesLeft = 120;
  doorSession.securityLevel = 255;
}

void MaintenanceSession() {
  doorSession.localMode = true;
  doorSession.callerFirstName = "SYSTEM";
  doorSession.callerLastName = "MAINTENANCE";
  doorSession.minutesLeft = 120;
  doorSession.graphicsLevel = 3;
}
