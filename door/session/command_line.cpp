#include "door/session/command_line.h"

#include <cstdint>

#include "door/record/door_session.h"
#include "door/session/config_file_name.h"
#include "door/session/member_number.h"
#include "platform/text_case.h"

namespace {

// The drop-file directory as given, made to end in "/" so that a file name
// can follow it: a trailing "\" (a DOS habit of BBS set-ups) becomes "/".
// An empty value stays empty, which names the current directory.
std::string DropDirectory(std::string_view value) {
  std::string path(value);
  if (path.empty()) return path;
  if (path.back() == '\\') {
    path.back() = '/';
  } else if (path.back() != '/') {
    path += '/';
  }
  return path;
}

void ReadSwitch(char letter, std::string_view value, CommandLine& commandLine) {
  switch (UpperCased(letter)) {
    case 'B':
      doorSession.lockedBaud = NumberAs<std::int32_t>(value);
      break;
    case 'C':
      doorSession.commPort = NumberAs<std::uint8_t>(value);
      break;
    case 'F':
    case 'H':
      commandLine.forcedSession = ForcedSession::maintenance;
      break;
    case 'L':
      commandLine.forcedSession = ForcedSession::localLogon;
      break;
    case 'M':
      commandLine.configSuffix = std::string(value.substr(0, 2));
      break;
    case 'N':
      doorSession.nodeNumber = NumberAs<std::uint8_t>(value);
      break;
    case 'P':
      doorSession.dropFilePath = DropDirectory(value);
      break;
    case 'R':
      doorSession.optionR = 4;
      break;
    case 'V':
      doorSession.localScreenOff = true;
      break;
    case 'W':
      doorSession.optionW = true;
      break;
    default:
      break;  // not a switch of the door
  }
}

// The door's long options, matched in any case. One that takes a value
// reads it from "--name=value" or else from the next parameter.
struct LongOption {
  std::string_view name;  // upper case
  bool takesValue;
  void (*apply)(std::string_view value, CommandLine& commandLine);
};

const LongOption longOptions[] = {
    {"UTF8", false, [](std::string_view, CommandLine&) { doorSession.utf8Line = true; }},
    {"CONNECT", true,
     [](std::string_view value, CommandLine&) { doorSession.connectTarget = std::string(value); }},
    {"HELP", false, [](std::string_view, CommandLine& c) { c.helpWanted = true; }},
    {"VERSION", false, [](std::string_view, CommandLine& c) { c.versionWanted = true; }},
};

// A long option at parameters[index]; returns the index of the last
// parameter it used (one with a value may take the next one).
std::size_t ReadLongOption(const std::vector<std::string>& parameters, std::size_t index,
                           CommandLine& commandLine) {
  const std::string_view word = std::string_view(parameters[index]).substr(2);
  const std::size_t equals = word.find('=');
  const std::string name = UpperCased(word.substr(0, equals));
  for (const LongOption& option : longOptions) {
    if (name != option.name) continue;
    if (!option.takesValue) {
      option.apply({}, commandLine);
    } else if (equals != std::string_view::npos) {
      option.apply(word.substr(equals + 1), commandLine);
    } else if (index + 1 < parameters.size()) {
      option.apply(parameters[++index], commandLine);
    }
    return index;
  }
  if (commandLine.unknownOption.empty()) commandLine.unknownOption = parameters[index];
  return index;
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& parameters) {
  CommandLine commandLine;
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const std::string_view parameter = parameters[i];
    if (parameter.starts_with("--")) {
      i = ReadLongOption(parameters, i, commandLine);
      continue;
    }
    // A bare word (the local logon's node number among them) is no switch.
    if (parameter.size() < 2 || (parameter[0] != '/' && parameter[0] != '-')) continue;
    ReadSwitch(parameter[1], parameter.substr(2), commandLine);
  }
  return commandLine;
}

std::string UsageText(std::string_view configName) {
  const std::string name(configName);
  return "Usage: thefen [node] [switches] [options]\n"
         "The Fen, a BBS door game. Its settings come from the switches and from\n"
         "the configuration file " +
         name +
         " (or DOOR.CTL) in the current directory;\n"
         "the drop file the BBS writes describes the caller.\n"
         "\n"
         "Switches (/X or -X):\n"
         "  /B<speed>   lock the line at this speed\n"
         "  /C<port>    serial port number (1 = COM1)\n"
         "  /F, /H      maintenance session: no drop file\n"
         "  /L          local logon: no drop file, the name is asked for\n"
         "  /M<xx>      read the configuration file with this suffix (/M2: " +
         ConfigFileName(configName, "2") +
         ")\n"
         "  /N<node>    node number\n"
         "  /P<dir>     directory that holds the drop file\n"
         "  /R          RIP terminal level for a local session\n"
         "  /V          local screen off\n"
         "  /W          keep the multitasker as found\n"
         "\n"
         "Options:\n"
         "  --scores FORM [FILE] write the high-score bulletin (ansi, text, html or json)\n"
         "                       to FILE or standard output, and end; must come first\n"
         "                       (--league after it: the league's standings)\n"
         "  --league-out         write and queue this BBS's league packet, and end\n"
         "  --league-in DIR      import the league packets in DIR, and end\n"
         "  --utf8               send characters above 127 as UTF-8\n"
         "  --connect HOST:PORT  reach the caller by connecting to this telnet address\n"
         "  --help               show this text\n"
         "  --version            show the program's name and version\n"
         "\n"
         "Keywords of " +
         name +
         ", one a line (a line whose first or second character\n"
         "is ';' is a comment):\n"
         "  BBSTYPE name         the drop file: LOCAL (no drop file, the name is asked\n"
         "                       for), DOORSYS, DOOR32, DORINFO1, QUICK, RBBS, WWIV,\n"
         "                       PHOENIX, SPITFIRE, 2AM, TRIBBS, PCB12, PCB14, PCB15\n"
         "  SYSOPFIRST, SYSOPLAST, BBSNAME  names (the rest of the line)\n"
         "  STDIO                the caller is on standard input and output\n"
         "  FOSSIL, XFOSSIL      the same for a caller the drop file names as remote;\n"
         "                       XFOSSIL leaves the line as it was at exit\n"
         "  CONNECT HOST:PORT    connect back to the BBS for the caller\n"
         "  COMPORT n            serial port number (1 = COM1)\n"
         "  COMDEVICE n path     the device of COMn (default /dev/ttyS<n-1>)\n"
         "  DIGI                 the serial device at the speed it has\n"
         "  LOCKBAUD n           force this line speed\n"
         "  UTF8                 send characters above 127 as UTF-8\n"
         "  LOGFILE path         append session starts and ends to this log\n"
         "  LEAGUE name number   play in this league as BBS number (1..999)\n"
         "  LEAGUEHUB            this BBS gathers the league and sends it out\n"
         "  LEAGUEBSO outbound zone:net/node[.point]  queue packets for the mailer\n"
         "  STATUS ON|OFF, STATFORE n, STATBACK n  the sysop's status line\n"
         "  COLOR, MONO          the local screen in colour or black and white\n"
         "  MAXTIME n, COLOR1, PAUSECODE text, PORT1 PORT2 PORT3 PORT4 hex irq\n"
         "                       kept for existing door configuration files\n"
         "See thefen(6).\n";
}

std::string UnknownOptionText(std::string_view option) {
  std::string text = "thefen: unknown option ";
  text += option;
  text += " (thefen --help lists the options)\n";
  return text;
}
