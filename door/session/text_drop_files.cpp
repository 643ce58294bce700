// The text drop files: DORINFOn.DEF (QuickBBS, RBBS and the DORINFO1 form),
// INFO.BBS (Phoenix), CHAIN.TXT (WWIV), DOOR.SYS, SFDOORS.DAT (Spitfire),
// JUMPER.DAT (2AM) and TRIBBS.SYS. Each reader takes the lines its BBS
// writes, by number, into the caller members of the session; lines it does
// not name are read and skipped, and lines past the end read as empty.

#include <string>
#include <vector>

#include "door/record/door_session.h"
#include "door/session/bbs_types.h"
#include "door/session/drop_file_readers.h"
#include "door/session/drop_file_text.h"
#include "platform/local_console.h"

namespace {

// The node's part of a DORINFO file name: 1 to 9 as the digit, 10 to 35 as
// one letter (A to Z), and 0 or 36 and up as the decimal number.
std::string DorinfoNodeText(unsigned node) {
  if (node >= 1 && node <= 9) return std::string(1, static_cast<char>('0' + node));
  if (node >= 10 && node <= 35) return std::string(1, static_cast<char>('A' + (node - 10)));
  return std::to_string(node);
}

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
// deleted. A shorter line gives no seconds.
std::uint16_t ChainSeconds(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  std::string text = start == std::string_view::npos ? "" : std::string(line.substr(start));
  if (text.size() < 4) return 0;
  text.erase(text.size() - 4, 3);
  return NumberAs<std::uint16_t>(text);
}

// DOOR.SYS line 1, "COM1:": the first three characters and then the second
// of the rest are deleted, so "COM1:" gives 1 and "COM10:" is no number.
std::string DoorSysPortText(std::string_view line) {
  std::string text(line.size() > 3 ? line.substr(3) : std::string_view{});
  if (text.size() >= 2) text.erase(1, 1);
  return text;
}

void SetCallerName(std::string_view text) {
  const NameParts name = SplitName(text);
  doorSession.callerFirstName = name.first;
  doorSession.callerLastName = name.last;
}

}  // namespace

void ReadDorinfo() {
  const BbsType type = SessionBbsType();
  if (type == BbsType::quick || type == BbsType::dorinfo1) doorSession.dorinfoColourBoost = true;
  const unsigned node = type == BbsType::dorinfo1 ? 1 : doorSession.nodeNumber;
  const std::string fileName = "DORINFO" + DorinfoNodeText(node) + ".DEF";
  const std::vector<std::string> lines =
      ReadDropFileLines(fileName, "Can't open DORINFO" + DorinfoNodeText(node) + ".DEF");

  doorSession.localMode = false;
  // The port is the fourth character of "COM2" alone; a shorter line names none.
  const std::string_view portLine = LineAt(lines, 4);
  doorSession.commPort = portLine.size() >= 4 ? NumberAs<std::uint8_t>(portLine.substr(3, 1)) : 0;
  if (doorSession.commPort == 0) doorSession.localMode = true;

  const std::string speedText = DorinfoSpeedText(LineAt(lines, 5));
  doorSession.callerBaud = NumberAs<std::int32_t>(speedText);
  if (speedText == "LOCA" || speedText == "LOCAL" || doorSession.callerBaud == 0) {
    doorSession.localMode = true;
  }

  doorSession.callerFirstName = LineAt(lines, 7);
  doorSession.callerLastName = LineAt(lines, 8);

  std::string graphics(LineAt(lines, 10));
  if (!graphics.empty() && graphics[0] == ' ') graphics.erase(0, 1);
  graphics.erase(graphics.find_last_not_of(' ') + 1);
  doorSession.graphicsLevel = static_cast<std::uint8_t>(NumberAs<std::uint8_t>(graphics) + 1 +
                                                        (doorSession.dorinfoColourBoost ? 1 : 0));

  doorSession.securityLevel = NumberAs<std::uint16_t>(LineAt(lines, 11));
  doorSession.minutesLeft = NumberAs<std::int16_t>(LineAt(lines, 12));
}

void ReadInfoBbs() {
  ConsoleWriteLine("Opening file \"info.bbs\"");
  const std::vector<std::string> lines =
      ReadDropFileLines("info.bbs", "Error in opening \"info.bbs\"");

  // Phoenix pads the name with NULs as well as blanks.
  std::string name(LineAt(lines, 1).substr(0, 25));
  for (char& c : name) {
    if (c == '\0') c = ' ';
  }
  SetCallerName(name);
  doorSession.callerBaud = NumberAs<std::int32_t>(LineAt(lines, 2));
  doorSession.commPort = NumberAs<std::uint8_t>(LineAt(lines, 3));
  doorSession.securityLevel = NumberAs<std::uint16_t>(LineAt(lines, 4));
  doorSession.localMode = UpperCased(LineAt(lines, 5)) == "TRUE";
  doorSession.minutesLeft = NumberAs<std::int16_t>(LineAt(lines, 7));
  doorSession.graphicsLevel = LineAt(lines, 8) == "TRUE" ? 3 : 1;
}

void ReadChainTxt() {
  ConsoleWriteLine("Opening file \"Chain.txt\"");
  const std::vector<std::string> lines =
      ReadDropFileLines("chain.txt", "Error in opening \"Chain.txt\"");

  SetCallerName(LineAt(lines, 2));
  doorSession.securityLevel = NumberAs<std::uint16_t>(LineAt(lines, 11));
  doorSession.graphicsLevel = LineAt(lines, 14) == "0" ? 1 : 3;
  doorSession.localMode = LineAt(lines, 15) == "0";
  doorSession.minutesLeft = static_cast<std::int16_t>(ChainSeconds(LineAt(lines, 16)) / 60);
  doorSession.callerBaud = NumberAs<std::int32_t>(LineAt(lines, 20));
  doorSession.commPort = NumberAs<std::uint8_t>(LineAt(lines, 21));
  doorSession.bbsName = LineAt(lines, 22);
  const NameParts sysop = SplitName(LineAt(lines, 23));
  doorSession.sysopFirstName = sysop.first;
  doorSession.sysopLastName = sysop.last;
}

void ReadDoorSys() {
  ConsoleWriteLine("Opening \"DOOR.SYS\".");
  const std::vector<std::string> lines = ReadDropFileLines("DOOR.SYS", "Cannot load DOOR.SYS");

  doorSession.commPort = NumberAs<std::uint8_t>(DoorSysPortText(LineAt(lines, 1)));
  doorSession.localMode = doorSession.commPort == 0;
  doorSession.callerBaud = NumberAs<std::int32_t>(LineAt(lines, 5));
  SetCallerName(UpperCased(LineAt(lines, 10)));
  doorSession.securityLevel = NumberAs<std::uint16_t>(LineAt(lines, 15));
  doorSession.minutesLeft = NumberAs<std::int16_t>(LineAt(lines, 19));
  const std::string_view graphics = LineAt(lines, 20);
  doorSession.graphicsLevel = graphics == "GR" ? 3 : graphics == "RIP" ? 5 : 1;
}

void ReadSfdoorsDat() {
  ConsoleWriteLine("Opening \"SFDOORS.DAT\".");
  const std::vector<std::string> lines =
      ReadDropFileLines("SFDOORS.DAT", "Cannot load SFDOORS.DAT");

  SetCallerName(UpperCased(LineAt(lines, 2)));
  doorSession.callerBaud = NumberAs<std::int32_t>(LineAt(lines, 5));
  doorSession.localMode = doorSession.callerBaud == 0;
  // The port decides over the speed.
  doorSession.commPort = NumberAs<std::uint8_t>(LineAt(lines, 6));
  doorSession.localMode = doorSession.commPort == 0;
  doorSession.minutesLeft = NumberAs<std::int16_t>(LineAt(lines, 7));
  doorSession.graphicsLevel = UpperCased(LineAt(lines, 10)) == "TRUE" ? 3 : 1;
  doorSession.securityLevel = NumberAs<std::uint16_t>(LineAt(lines, 11));
}

void ReadJumperDat() {
  doorSession.localMode = false;
  doorSession.securityLevel = 0;
  ConsoleWriteLine("Opening JUMPER.DAT");
  const std::vector<std::string> lines = ReadDropFileLines("JUMPER.DAT", "Cannot open JUMPER.DAT");

  doorSession.callerFirstName = LineAt(lines, 5);
  doorSession.callerLastName = LineAt(lines, 6);
  doorSession.minutesLeft = NumberAs<std::int16_t>(LineAt(lines, 8));
  doorSession.commPort = NumberAs<std::uint8_t>(LineAt(lines, 9));
  if (doorSession.commPort == 0) doorSession.localMode = true;
  doorSession.callerBaud = NumberAs<std::int32_t>(LineAt(lines, 10));
  if (doorSession.callerBaud == 0) doorSession.localMode = true;

  // Line 15 says the caller has colour, line 16 that it is ANSI colour.
  doorSession.graphicsLevel = 1;
  if (LineAt(lines, 15) == "TRUE" && LineAt(lines, 16) == "FALSE") doorSession.graphicsLevel = 2;
  if (LineAt(lines, 16) == "TRUE") doorSession.graphicsLevel = 3;
}

void ReadTribbsSys() {
  doorSession.localMode = false;
  doorSession.securityLevel = 0;
  ConsoleWriteLine("Opening TRIBBS.SYS");
  const std::vector<std::string> lines = ReadDropFileLines("TRIBBS.SYS", "Cannot open TRIBBS.SYS");

  SetCallerName(UpperCased(LineAt(lines, 2)));
  doorSession.graphicsLevel = LineAt(lines, 6) == "Y" ? 3 : 1;
  doorSession.minutesLeft = NumberAs<std::int16_t>(LineAt(lines, 7));
  doorSession.nodeNumber = NumberAs<std::uint8_t>(LineAt(lines, 11));
  doorSession.commPort = NumberAs<std::uint8_t>(LineAt(lines, 12));
  if (doorSession.commPort == 0) doorSession.localMode = true;
  doorSession.callerBaud = NumberAs<std::int32_t>(LineAt(lines, 13));
  if (doorSession.callerBaud == 0) doorSession.localMode = true;
  // Line 14 is the speed the BBS locked the port at; the door keeps it.
  doorSession.callerBaud = NumberAs<std::int32_t>(LineAt(lines, 14));
  doorSession.lockedBaud = doorSession.callerBaud;
  if (doorSession.callerBaud == 0) doorSession.localMode = true;
}
