// The local logon asks at the local keyboard for the name of whoever sits at
// the BBS machine. Its box is drawn in code page 437 line characters, as the
// local console shows them.
#include "door/session/local_logon.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "door/session/drop_file_text.h"
#include "platform/local_console.h"
#include "platform/local_line_input.h"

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
std::optional<std::uint8_t> NodeFromFirstParameter(std::string_view firstParameter) {
  const std::int64_t node = NumberOrZero(firstParameter);
  if (node > 0) return static_cast<std::uint8_t>(node);
  return std::nullopt;
}

}  // namespace

DropFileCaller LocalLogon(const DropFileSource& source) {
  const DoorConfiguration& configuration = source.configuration;
  DropFileCaller caller;
  caller.nodeNumber = NodeFromFirstParameter(source.firstParameter);
  caller.local = true;

  ConsoleWriteLine("");
  WriteBox();
  ConsoleWriteLine("");
  ConsoleWriteLine("Please enter your name below (or leave blank for " +
                   configuration.sysopFirstName.Str() + " " + configuration.sysopLastName.Str() +
                   "):");
  const std::string typed = AskLine();

  if (typed.empty()) {
    caller.firstName = UpperCased(configuration.sysopFirstName.View());
    caller.lastName = UpperCased(configuration.sysopLastName.View());
  } else {
    const NameParts name = SplitName(UpperCased(typed));
    caller.firstName = name.first;
    caller.lastName = name.last;
  }
  // One word only: the last name is asked for once; an empty answer stands.
  if (caller.lastName.empty()) {
    ConsoleWriteLine("Please enter your last name:");
    caller.lastName = UpperCased(AskLine());
  }

  caller.graphicsLevel = 3;
  caller.minutesLeft = 120;
  caller.securityLevel = 255;
  return caller;
}

DropFileCaller MaintenanceSession(const DropFileSource&) {
  DropFileCaller caller;
  caller.local = true;
  caller.firstName = "SYSTEM";
  caller.lastName = "MAINTENANCE";
  caller.minutesLeft = 120;
  caller.graphicsLevel = 3;
  return caller;
}
