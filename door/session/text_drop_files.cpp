// The text drop files: each parser takes its format's lines apart into the
// caller's values; each reader opens its file, parses it and returns them.
#include "door/session/text_drop_files.h"

#include <string>
#include <vector>

#include "door/session/bbs_types.h"
#include "door/session/drop_file_caller.h"
#include "door/session/drop_file_readers.h"
#include "door/session/drop_file_text.h"
#include "platform/local_console.h"

namespace {

// DORINFO line 5, "19200 BAUD,N,8,1" or "LOCAL": the text before the blank
// in front of "BAUD", less one leading blank. A line without "BAUD" is taken
// whole.
std::string DorinfoSpeedText(std::string_view line) {
  std::string text = UpperCased(line);
  const std::size_t baud = text.find("BAUD");
  if (baud != std::string::npos) text.resize(baud == 0 ? 0 : baud - 1);
  if (!text.empty() && text[0] == ' ') text.erase(0, 1);
  return text;
}

// CHAIN.TXT line 16 holds the seconds left as WWIV writes them ("5400.00"):
// leading blanks dropped, then the three characters in front of the last one
// deleted; whole minutes of the rest, clamped to what the session keeps (so
// a package's "unlimited" stays the most minutes, and negative seconds are
// no time at all). A shorter line gives no seconds.
std::int16_t ChainMinutes(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  std::string text = start == std::string_view::npos ? "" : std::string(line.substr(start));
  if (text.size() < 4) return 0;
  text.erase(text.size() - 4, 3);
  return ClampedTo<std::int16_t>(ParseNumberSaturated(text).value_or(0) / 60);
}

// DOOR.SYS line 1, "COM1:": the first three characters and then the second
// of the rest are deleted, so "COM1:" gives 1 and "COM10:" is no number.
std::string DoorSysPortText(std::string_view line) {
  std::string text(line.size() > 3 ? line.substr(3) : std::string_view{});
  if (text.size() >= 2) text.erase(1, 1);
  return text;
}

void SetCallerName(DropFileCaller& caller, std::string_view text) {
  const NameParts name = SplitName(text);
  caller.firstName = name.first;
  caller.lastName = name.last;
}

}  // namespace

DropFileCaller ParseDorinfo(const DropFileLines& lines, bool colourBoost) {
  DropFileCaller caller;
  // The port is the fourth character of "COM2" alone; a shorter line names none.
  const std::string_view portLine = LineAt(lines, 4);
  const auto port =
      portLine.size() >= 4 ? NumberAs<std::uint8_t>(portLine.substr(3, 1)) : std::uint8_t{0};
  caller.commPort = port;
  caller.local = port == 0;

  const std::string speedText = DorinfoSpeedText(LineAt(lines, 5));
  caller.baud = CountAs<std::int32_t>(speedText);
  if (speedText == "LOCA" || speedText == "LOCAL" || caller.baud == 0) caller.local = true;

  caller.firstName = LineAt(lines, 7);
  caller.lastName = LineAt(lines, 8);

  std::string graphics(LineAt(lines, 10));
  if (!graphics.empty() && graphics[0] == ' ') graphics.erase(0, 1);
  graphics.erase(graphics.find_last_not_of(' ') + 1);
  caller.graphicsLevel =
      static_cast<std::uint8_t>(NumberAs<std::uint8_t>(graphics) + 1 + (colourBoost ? 1 : 0));

  caller.securityLevel = CountAs<std::uint16_t>(LineAt(lines, 11));
  caller.minutesLeft = CountAs<std::int16_t>(LineAt(lines, 12));
  return caller;
}

DropFileCaller ParseInfoBbs(const DropFileLines& lines) {
  DropFileCaller caller;
  // Phoenix pads the name with NULs as well as blanks.
  std::string name(LineAt(lines, 1).substr(0, 25));
  for (char& c : name) {
    if (c == '\0') c = ' ';
  }
  SetCallerName(caller, name);
  caller.baud = CountAs<std::int32_t>(LineAt(lines, 2));
  caller.commPort = NumberAs<std::uint8_t>(LineAt(lines, 3));
  caller.securityLevel = CountAs<std::uint16_t>(LineAt(lines, 4));
  caller.local = UpperCased(LineAt(lines, 5)) == "TRUE";
  caller.minutesLeft = CountAs<std::int16_t>(LineAt(lines, 7));
  caller.graphicsLevel = LineAt(lines, 8) == "TRUE" ? 3 : 1;
  return caller;
}

DropFileCaller ParseChainTxt(const DropFileLines& lines) {
  DropFileCaller caller;
  SetCallerName(caller, LineAt(lines, 2));
  caller.securityLevel = CountAs<std::uint16_t>(LineAt(lines, 11));
  caller.graphicsLevel = LineAt(lines, 14) == "0" ? 1 : 3;
  caller.local = LineAt(lines, 15) == "0";
  caller.minutesLeft = ChainMinutes(LineAt(lines, 16));
  caller.baud = CountAs<std::int32_t>(LineAt(lines, 20));
  caller.commPort = NumberAs<std::uint8_t>(LineAt(lines, 21));
  caller.bbsName = std::string(LineAt(lines, 22));
  const NameParts sysop = SplitName(LineAt(lines, 23));
  caller.sysopFirstName = sysop.first;
  caller.sysopLastName = sysop.last;
  return caller;
}

DropFileCaller ParseDoorSys(const DropFileLines& lines) {
  DropFileCaller caller;
  const auto port = NumberAs<std::uint8_t>(DoorSysPortText(LineAt(lines, 1)));
  caller.commPort = port;
  caller.local = port == 0;
  caller.baud = CountAs<std::int32_t>(LineAt(lines, 5));
  SetCallerName(caller, UpperCased(LineAt(lines, 10)));
  caller.securityLevel = CountAs<std::uint16_t>(LineAt(lines, 15));
  caller.minutesLeft = CountAs<std::int16_t>(LineAt(lines, 19));
  const std::string_view graphics = LineAt(lines, 20);
  caller.graphicsLevel = graphics == "GR" ? 3 : graphics == "RIP" ? 5 : 1;
  return caller;
}

DropFileCaller ParseSfdoorsDat(const DropFileLines& lines) {
  DropFileCaller caller;
  SetCallerName(caller, UpperCased(LineAt(lines, 2)));
  caller.baud = CountAs<std::int32_t>(LineAt(lines, 5));
  // The port decides over the speed.
  const auto port = NumberAs<std::uint8_t>(LineAt(lines, 6));
  caller.commPort = port;
  caller.local = port == 0;
  caller.minutesLeft = CountAs<std::int16_t>(LineAt(lines, 7));
  caller.graphicsLevel = UpperCased(LineAt(lines, 10)) == "TRUE" ? 3 : 1;
  caller.securityLevel = CountAs<std::uint16_t>(LineAt(lines, 11));
  return caller;
}

DropFileCaller ParseJumperDat(const DropFileLines& lines) {
  DropFileCaller caller;
  caller.firstName = LineAt(lines, 5);
  caller.lastName = LineAt(lines, 6);
  caller.minutesLeft = CountAs<std::int16_t>(LineAt(lines, 8));
  const auto port = NumberAs<std::uint8_t>(LineAt(lines, 9));
  caller.commPort = port;
  caller.baud = CountAs<std::int32_t>(LineAt(lines, 10));
  caller.local = port == 0 || caller.baud == 0;

  // Line 15 says the caller has colour, line 16 that it is ANSI colour.
  caller.graphicsLevel = 1;
  if (LineAt(lines, 15) == "TRUE" && LineAt(lines, 16) == "FALSE") caller.graphicsLevel = 2;
  if (LineAt(lines, 16) == "TRUE") caller.graphicsLevel = 3;
  return caller;
}

DropFileCaller ParseTribbsSys(const DropFileLines& lines) {
  DropFileCaller caller;
  SetCallerName(caller, UpperCased(LineAt(lines, 2)));
  caller.graphicsLevel = LineAt(lines, 6) == "Y" ? 3 : 1;
  caller.minutesLeft = CountAs<std::int16_t>(LineAt(lines, 7));
  caller.nodeNumber = NumberAs<std::uint8_t>(LineAt(lines, 11));
  const auto port = NumberAs<std::uint8_t>(LineAt(lines, 12));
  caller.commPort = port;
  const auto speed = CountAs<std::int32_t>(LineAt(lines, 13));
  // Line 14 is the speed the BBS locked the port at; the door keeps it.
  caller.baud = CountAs<std::int32_t>(LineAt(lines, 14));
  caller.lockedBaud = caller.baud;
  caller.local = port == 0 || speed == 0 || caller.baud == 0;
  return caller;
}

std::string DorinfoFileName(unsigned node) {
  std::string name = "DORINFO";
  if (node >= 1 && node <= 9) {
    name += static_cast<char>('0' + node);
  } else if (node >= 10 && node <= 35) {
    name += static_cast<char>('A' + (node - 10));
  } else {
    name += std::to_string(node);
  }
  name += ".DEF";
  return name;
}

DropFileCaller ReadDorinfo(const DropFileSource& source) {
  const DoorConfiguration& configuration = source.configuration;
  const BbsType type = BbsTypeOf(configuration);
  const bool colourBoost =
      configuration.dorinfoColourBoost || type == BbsType::quick || type == BbsType::dorinfo1;
  const unsigned node = type == BbsType::dorinfo1 ? 1 : configuration.nodeNumber;
  const std::string fileName = DorinfoFileName(node);
  return ParseDorinfo(
      ReadDropFileLines(configuration.dropFilePath.View(), fileName, "Can't open " + fileName),
      colourBoost);
}

DropFileCaller ReadInfoBbs(const DropFileSource& source) {
  ConsoleWriteLine("Opening file \"info.bbs\"");
  return ParseInfoBbs(ReadDropFileLines(source.configuration.dropFilePath.View(), "info.bbs",
                                        "Error in opening \"info.bbs\""));
}

DropFileCaller ReadChainTxt(const DropFileSource& source) {
  ConsoleWriteLine("Opening file \"Chain.txt\"");
  return ParseChainTxt(ReadDropFileLines(source.configuration.dropFilePath.View(), "chain.txt",
                                         "Error in opening \"Chain.txt\""));
}

DropFileCaller ReadDoorSys(const DropFileSource& source) {
  ConsoleWriteLine("Opening \"DOOR.SYS\".");
  return ParseDoorSys(ReadDropFileLines(source.configuration.dropFilePath.View(), "DOOR.SYS",
                                        "Cannot load DOOR.SYS"));
}

DropFileCaller ReadSfdoorsDat(const DropFileSource& source) {
  ConsoleWriteLine("Opening \"SFDOORS.DAT\".");
  return ParseSfdoorsDat(ReadDropFileLines(source.configuration.dropFilePath.View(), "SFDOORS.DAT",
                                           "Cannot load SFDOORS.DAT"));
}

DropFileCaller ReadJumperDat(const DropFileSource& source) {
  ConsoleWriteLine("Opening JUMPER.DAT");
  return ParseJumperDat(ReadDropFileLines(source.configuration.dropFilePath.View(), "JUMPER.DAT",
                                          "Cannot open JUMPER.DAT"));
}

DropFileCaller ReadTribbsSys(const DropFileSource& source) {
  ConsoleWriteLine("Opening TRIBBS.SYS");
  return ParseTribbsSys(ReadDropFileLines(source.configuration.dropFilePath.View(), "TRIBBS.SYS",
                                          "Cannot open TRIBBS.SYS"));
}
