#include "door/session/command_line.h"

#include <cstdint>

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

using SwitchAction = void (*)(std::string_view value, CommandLine& commandLine);

struct Switch {
  char letter;  // upper case
  SwitchAction apply;
};

// The door's switches, in the order --help lists them.
const Switch switches[] = {
    {'B',
     [](std::string_view v, CommandLine& c) { c.settings.lockedBaud = NumberAs<std::int32_t>(v); }},
    {'C',
     [](std::string_view v, CommandLine& c) { c.settings.commPort = NumberAs<std::uint8_t>(v); }},
    {'F', [](std::string_view, CommandLine& c) { c.forcedSession = ForcedSession::maintenance; }},
    {'H', [](std::string_view, CommandLine& c) { c.forcedSession = ForcedSession::maintenance; }},
    {'L', [](std::string_view, CommandLine& c) { c.forcedSession = ForcedSession::localLogon; }},
    {'M', [](std::string_view v, CommandLine& c) { c.configSuffix = std::string(v.substr(0, 2)); }},
    {'N',
     [](std::string_view v, CommandLine& c) { c.settings.nodeNumber = NumberAs<std::uint8_t>(v); }},
    {'P', [](std::string_view v, CommandLine& c) { c.settings.dropFilePath = DropDirectory(v); }},
    {'R', [](std::string_view, CommandLine& c) { c.settings.ripLocally = true; }},
    {'V', [](std::string_view, CommandLine& c) { c.settings.localScreenOff = true; }},
    {'W', [](std::string_view, CommandLine& c) { c.settings.multitaskerAsFound = true; }},
};

void ReadSwitch(char letter, std::string_view value, CommandLine& commandLine) {
  for (const Switch& entry : switches) {
    if (UpperCased(letter) == entry.letter) {
      entry.apply(value, commandLine);
      return;
    }
  }
  // Not a switch of the door: BBS packages add their own, so it is passed over.
}

// The door's long options, matched in any case, in the order --help lists
// them. An option of the session takes at most one value, from
// "--name=value" or else from the next parameter. A quiet command takes up
// to `values` values, from "--name=value" and the parameters after it that
// are no long option.
struct LongOption {
  std::string_view name;  // upper case, without the dashes
  QuietCommand command;   // none: an option of the session
  std::size_t values;
  SwitchAction apply;  // the session's options only
};

const LongOption longOptions[] = {
    {"SCORES", QuietCommand::scores, 2, nullptr},
    {"LEAGUE", QuietCommand::none, 0,
     [](std::string_view, CommandLine& c) { c.leagueWanted = true; }},
    {"LEAGUE-OUT", QuietCommand::leagueOut, 0, nullptr},
    {"LEAGUE-IN", QuietCommand::leagueIn, 1, nullptr},
    {"UTF8", QuietCommand::none, 0,
     [](std::string_view, CommandLine& c) { c.settings.utf8Line = true; }},
    {"CONNECT", QuietCommand::none, 1,
     [](std::string_view value, CommandLine& c) { c.settings.connectTarget = std::string(value); }},
    {"HELP", QuietCommand::none, 0, [](std::string_view, CommandLine& c) { c.helpWanted = true; }},
    {"VERSION", QuietCommand::none, 0,
     [](std::string_view, CommandLine& c) { c.versionWanted = true; }},
};

// A quiet command at its parameter (written as given, equals the place of
// its "=" or npos): noted with the value after "=", and valuesWanted set to
// how many more it may take from the parameters after it. A second quiet
// command is a problem of the command line.
void StartQuietCommand(const LongOption& option, std::string_view written, std::size_t equals,
                       CommandLine& commandLine, std::size_t& valuesWanted) {
  const std::string name(written.substr(0, equals));
  if (commandLine.quietCommand != QuietCommand::none) {
    if (commandLine.problem.empty()) {
      commandLine.problem = commandLine.quietCommandName + " and " + name + " cannot go together";
    }
    return;
  }
  commandLine.quietCommand = option.command;
  commandLine.quietCommandName = name;
  valuesWanted = option.values;
  if (equals == std::string_view::npos) return;
  commandLine.commandValues.emplace_back(written.substr(equals + 1));
  if (valuesWanted > 0) --valuesWanted;
}

// A long option at parameters[index]; returns the index of the last
// parameter it used (a session option with a value may take the next one).
// valuesWanted gets what a quiet command may take after it.
std::size_t ReadLongOption(const std::vector<std::string>& parameters, std::size_t index,
                           CommandLine& commandLine, std::size_t& valuesWanted) {
  const std::string_view written = parameters[index];
  const std::string_view word = written.substr(2);
  const std::size_t equals = word.find('=');
  const std::string name = UpperCased(word.substr(0, equals));
  for (const LongOption& option : longOptions) {
    if (name != option.name) continue;
    if (option.command != QuietCommand::none) {
      StartQuietCommand(option, written, equals == std::string_view::npos ? equals : equals + 2,
                        commandLine, valuesWanted);
    } else if (option.values == 0) {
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

// An option's name as --help writes it: "--league-out".
std::string OptionAsWritten(std::string_view name) {
  std::string text = "--";
  for (const char c : name) text += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return text;
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& parameters) {
  CommandLine commandLine;
  if (!parameters.empty()) commandLine.firstParameter = parameters.front();
  std::size_t valuesWanted = 0;  // the quiet command's values still to come
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const std::string_view parameter = parameters[i];
    if (parameter.starts_with("--")) {
      i = ReadLongOption(parameters, i, commandLine, valuesWanted);
      continue;
    }
    // A quiet command's value is taken as written: "/var/www/fen.html" is a
    // file, not the switch /V.
    if (valuesWanted > 0) {
      commandLine.commandValues.emplace_back(parameter);
      --valuesWanted;
      continue;
    }
    // A bare word (the local logon's node number among them) is no switch.
    if (parameter.size() < 2 || (parameter[0] != '/' && parameter[0] != '-')) {
      commandLine.bareWords.emplace_back(parameter);
      continue;
    }
    ReadSwitch(parameter[1], parameter.substr(2), commandLine);
  }
  if (commandLine.leagueWanted && commandLine.quietCommand != QuietCommand::scores &&
      commandLine.problem.empty()) {
    commandLine.problem = "--league goes only with --scores";
  }
  return commandLine;
}

std::string RefusalText(const CommandLine& commandLine) {
  if (!commandLine.unknownOption.empty()) return UnknownOptionText(commandLine.unknownOption);
  if (commandLine.problem.empty()) return {};
  return "thefen: " + commandLine.problem + " (thefen --help lists the options)\n";
}

bool RunsQuietCommand(const CommandLine& commandLine) {
  return commandLine.quietCommand != QuietCommand::none && RefusalText(commandLine).empty() &&
         !commandLine.helpWanted && !commandLine.versionWanted;
}

std::vector<std::string> LongOptionNames() {
  std::vector<std::string> names;
  for (const LongOption& option : longOptions) names.push_back(OptionAsWritten(option.name));
  return names;
}

std::vector<char> SwitchLetters() {
  std::vector<char> letters;
  for (const Switch& entry : switches) letters.push_back(entry.letter);
  return letters;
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
         "  --utf8               send characters above 127 as UTF-8 (CHARSET UTF8)\n"
         "  --connect HOST:PORT  reach the caller by connecting to this telnet address\n"
         "  --help               show this text\n"
         "  --version            show the program's name and version\n"
         "\n"
         "Commands without a session, run in the door's directory (from cron); switches\n"
         "before them or after their values (/M2: the league of " +
         ConfigFileName(configName, "2") +
         "):\n"
         "  --scores FORM [FILE] write the high-score bulletin (ansi, text, html or json)\n"
         "                       to FILE or standard output, and end\n"
         "    --league           with --scores: the league's standings instead\n"
         "  --league-out         write and queue this BBS's league packet, and end\n"
         "  --league-in DIR      import the league packets in DIR, and end\n"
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
         "  CHARSET CP437|UTF8|AUTO  characters above 127 as CP437 (the default), as\n"
         "                       UTF-8 (also UTF8 alone), or as each caller's terminal\n"
         "                       answers when asked at start-up (AUTO): for a BBS that\n"
         "                       passes the door's bytes through unchanged (WWIV); one\n"
         "                       that converts CP437 itself (Synchronet, ENiGMA) needs\n"
         "                       none, though AUTO chooses right there too\n"
         "  UTF8                 the same as CHARSET UTF8\n"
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
