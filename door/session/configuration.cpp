// Reading the configuration in its three layers. The file's grammar: one
// setting per line; a line whose first or second character is ";" is a
// comment; words are separated by spaces only; the keyword and the value
// word are compared in upper case; rest-of-line values keep their case and
// inner spaces. Numbers are cut to their member's width, as the BBS set-ups
// written for the door expect.
#include "door/session/configuration.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "door/record/door_log.h"
#include "door/record/door_session.h"
#include "door/session/bbs_types.h"
#include "door/session/command_line.h"
#include "door/session/config_error.h"
#include "door/session/config_file_name.h"
#include "door/session/member_number.h"
#include "door/terminal/guards.h"
#include "platform/directories.h"
#include "platform/file_faults.h"
#include "platform/files.h"
#include "platform/local_presenter.h"
#include "platform/program_end.h"
#include "platform/program_parameters.h"
#include "platform/text_case.h"
#include "serial/serial_port.h"

namespace {

// The door's own configuration file, tried in the current directory when
// the one the game names cannot be opened.
constexpr std::string_view defaultConfigName = "DOOR.CTL";

// One line of the file taken apart.
struct ConfigLine {
  std::size_t number = 0;      // its line number in the file, from 1
  std::string asWritten;       // the whole line as read
  std::string keyword;         // word 1, upper case
  std::string value;           // word 2, upper case
  std::string valueAsWritten;  // word 2 as written
  std::string third;           // word 3, upper case
  std::string rest;            // everything after word 1, trimmed, as written
  std::string restAfterValue;  // everything after word 2, trimmed, as written
};

bool IsComment(std::string_view line) {
  return line.empty() || line[0] == ';' || (line.size() > 1 && line[1] == ';');
}

// The next word from position on (spaces before it skipped); position ends
// just after it.
std::string_view NextWord(std::string_view line, std::size_t& position) {
  while (position < line.size() && line[position] == ' ') ++position;
  const std::size_t start = position;
  while (position < line.size() && line[position] != ' ') ++position;
  return line.substr(start, position - start);
}

std::string_view TrimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

ConfigLine TakeApart(std::string_view line) {
  ConfigLine taken;
  taken.asWritten = std::string(line);
  std::size_t position = 0;
  taken.keyword = UpperCased(NextWord(line, position));
  taken.rest = std::string(TrimSpaces(line.substr(position)));
  taken.valueAsWritten = std::string(NextWord(line, position));
  taken.value = UpperCased(taken.valueAsWritten);
  taken.restAfterValue = std::string(TrimSpaces(line.substr(position)));
  taken.third = UpperCased(NextWord(line, position));
  return taken;
}

// What the whole file says that an error on any one of its lines needs:
// whether the sysop's terminal is free to show it, and the door log to
// write it to. Gathered before any line is acted on.
struct FileFacts {
  bool sysopTerminalFree = true;
  std::string logFile;  // the last LOGFILE of the file; empty: none
};

FileFacts fileFacts;

// A command run without a session (from cron) reads the file quietly: an
// error is one line on standard error, never the framed one on a screen.
struct QuietRead {
  bool on = false;
  std::string fileName;  // the file being read, for the error line
};

QuietRead quietRead;

// The quiet form of an error: one line on standard error (its bytes escaped,
// as the log writes them, since a line may hold anything) and the exit code.
[[noreturn]] void QuietFault(int code, const std::string& text) {
  const std::string line = "thefen: " + EscapedForLog(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  EndProgram(code);
}

// STDIO, FOSSIL and XFOSSIL put the caller on standard input and output,
// and a DOOR32.SYS may do so too: then that terminal is the caller's line
// and the door must not draw on it. /F, /H and /L make the session local
// whatever the file says.
FileFacts GatherFileFacts(const std::vector<ConfigLine>& lines, ForcedSession forced) {
  FileFacts facts;
  bool callerMayBeOnStdio = false;
  for (const ConfigLine& line : lines) {
    if (line.keyword == "STDIO" || line.keyword == "FOSSIL" || line.keyword == "XFOSSIL" ||
        (line.keyword == "BBSTYPE" && line.value == "DOOR32")) {
      callerMayBeOnStdio = true;
    }
    if (line.keyword == "LOGFILE") facts.logFile = line.rest;
  }
  facts.sysopTerminalFree = forced != ForcedSession::none || !callerMayBeOnStdio;
  return facts;
}

// The framed error on the sysop's screen where it is free, and in the door
// log (wherever in the file LOGFILE stands) with the line that caused it;
// the door then ends.
[[noreturn]] void InvalidParameter(const ConfigLine& line) {
  if (quietRead.on) {
    QuietFault(2, quietRead.fileName + " line " + std::to_string(line.number) +
                      ": Invalid parameter: " + line.asWritten);
  }
  if (fileFacts.sysopTerminalFree) PresenterOpen(0, 1);
  if (!fileFacts.logFile.empty()) doorSession.logFilePath = fileFacts.logFile;
  ConfigError("Invalid parameter", "line " + std::to_string(line.number) + ": " + line.asWritten);
  NoteEndReason("invalid configuration");
  EndProgram(0);
}

// PORTn: word 2 is the base address in hexadecimal without a prefix (a
// word that already has "$" is no such number and gives 0), word 3 the
// interrupt line in decimal.
void SetPort(std::size_t index, const ConfigLine& line) {
  doorSession.portBase[index] = NumberAs<std::uint16_t>("$" + line.value);
  doorSession.portIrq[index] = NumberAs<std::uint8_t>(line.third);
}

void SetBbsType(const ConfigLine& line) {
  // Codes 0 and 1 are also reached by /F, /H and /L.
  const BbsTypeEntry* type = BbsTypeOfKeyword(line.value);
  if (type == nullptr) InvalidParameter(line);
  doorSession.bbsType = CodeOf(type->type);
}

void SetStatusUpdates(const ConfigLine& line) {
  if (line.value == "ON") {
    doorSession.statusUpdates = true;
  } else if (line.value == "OFF") {
    doorSession.statusUpdates = false;
  } else {
    InvalidParameter(line);
  }
}

// COMDEVICE n path: the device that stands for COMn (1..4).
void SetComDevicePath(const ConfigLine& line) {
  const std::int64_t port = NumberOrZero(line.value);
  if (port < 1 || port > 4) InvalidParameter(line);
  doorSession.comDevices[static_cast<std::size_t>(port - 1)] = line.restAfterValue;
}

// A decimal number of at most six digits, nothing else, from low to high;
// -1 otherwise. League numbers and FTN addresses are not cut to a width: a
// number out of range is a mistake to point out.
int DecimalInRange(std::string_view text, int low, int high) {
  if (text.empty() || text.size() > 6) return -1;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value >= low && value <= high ? value : -1;
}

// LEAGUE name number: the league's name (1 to 16 letters or digits, kept in
// upper case) and this BBS's number in it (1 to 999).
void SetLeague(const ConfigLine& line) {
  const bool nameFits =
      !line.value.empty() && line.value.size() <= 16 &&
      line.value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") == std::string::npos;
  const int number = DecimalInRange(line.third, 1, 999);
  if (!nameFits || number < 0) InvalidParameter(line);
  doorSession.leagueName = line.value;
  doorSession.leagueBbsNumber = number;
}

// LEAGUEBSO outbound zone:net/node[.point]: one more outbound and address
// that every league packet is queued for.
void AddLeagueOutbound(const ConfigLine& line) {
  LeagueOutbound outbound;
  outbound.path = line.valueAsWritten;
  const std::string& address = line.third;
  const std::size_t colon = address.find(':');
  const std::size_t slash = address.find('/');
  const std::size_t dot = address.find('.');
  // Exactly the two words: a path with a space in it is no outbound of ours.
  bool valid = !outbound.path.empty() && line.restAfterValue.find(' ') == std::string::npos &&
               colon != std::string::npos && slash != std::string::npos && colon < slash &&
               (dot == std::string::npos || dot > slash);
  if (valid) {
    const std::size_t nodeEnd = dot == std::string::npos ? address.size() : dot;
    outbound.zone = DecimalInRange(address.substr(0, colon), 1, 65535);
    outbound.net = DecimalInRange(address.substr(colon + 1, slash - colon - 1), 0, 65535);
    outbound.node = DecimalInRange(address.substr(slash + 1, nodeEnd - slash - 1), 0, 65535);
    outbound.point =
        dot == std::string::npos ? 0 : DecimalInRange(address.substr(dot + 1), 0, 65535);
    valid = outbound.zone >= 0 && outbound.net >= 0 && outbound.node >= 0 && outbound.point >= 0;
  }
  if (!valid) InvalidParameter(line);
  doorSession.leagueOutbounds.push_back(outbound);
}

struct KeywordAction {
  std::string_view keyword;
  void (*apply)(const ConfigLine& line);
};

// Every keyword the file may hold. A keyword is matched whole (COLOR1 is
// not COLOR); the flag keywords only ever set their flags.
const KeywordAction keywordActions[] = {
    {"SYSOPFIRST", [](const ConfigLine& l) { doorSession.sysopFirstName = l.rest; }},
    {"SYSOPLAST", [](const ConfigLine& l) { doorSession.sysopLastName = l.rest; }},
    {"BBSNAME", [](const ConfigLine& l) { doorSession.bbsName = l.rest; }},
    {"BBSTYPE", SetBbsType},
    {"STATUS", SetStatusUpdates},
    {"DIGI", [](const ConfigLine&) { doorSession.useDigi = true; }},
    {"FOSSIL", [](const ConfigLine&) { doorSession.useFossil = true; }},
    {"XFOSSIL",
     [](const ConfigLine&) {
       doorSession.useFossil = true;
       keepPortOnExit = true;
     }},
    {"LOCKBAUD",
     [](const ConfigLine& l) { doorSession.lockedBaud = NumberAs<std::int32_t>(l.value); }},
    {"PORT1", [](const ConfigLine& l) { SetPort(0, l); }},
    {"PORT2", [](const ConfigLine& l) { SetPort(1, l); }},
    {"PORT3", [](const ConfigLine& l) { SetPort(2, l); }},
    {"PORT4", [](const ConfigLine& l) { SetPort(3, l); }},
    {"STATFORE",
     [](const ConfigLine& l) { doorSession.statusFore = NumberAs<std::uint8_t>(l.value); }},
    {"STATBACK",
     [](const ConfigLine& l) { doorSession.statusBack = NumberAs<std::uint8_t>(l.value); }},
    {"MAXTIME",
     [](const ConfigLine& l) { doorSession.maxTime = NumberAs<std::uint16_t>(l.value); }},
    {"COLOR", [](const ConfigLine&) { doorSession.localColour = true; }},
    {"MONO", [](const ConfigLine&) { doorSession.localColour = false; }},
    {"COLOR1", [](const ConfigLine&) { doorSession.dorinfoColourBoost = true; }},
    {"COMPORT",
     [](const ConfigLine& l) { doorSession.commPort = NumberAs<std::uint8_t>(l.value); }},
    {"PAUSECODE", [](const ConfigLine& l) { doorSession.pauseCode = l.rest; }},
    // The caller's line on Linux.
    {"COMDEVICE", SetComDevicePath},
    {"STDIO", [](const ConfigLine&) { doorSession.useStdio = true; }},
    {"CONNECT", [](const ConfigLine& l) { doorSession.connectTarget = l.valueAsWritten; }},
    {"UTF8", [](const ConfigLine&) { doorSession.utf8Line = true; }},
    {"LOGFILE", [](const ConfigLine& l) { doorSession.logFilePath = l.rest; }},
    // The league this BBS plays in.
    {"LEAGUE", SetLeague},
    {"LEAGUEHUB", [](const ConfigLine&) { doorSession.leagueHub = true; }},
    {"LEAGUEBSO", AddLeagueOutbound},
};

void ApplyLine(const ConfigLine& line) {
  for (const KeywordAction& action : keywordActions) {
    if (line.keyword == action.keyword) {
      action.apply(line);
      return;
    }
  }
  // Any other keyword is not the door's and is passed over.
}

// Every member the configuration and the command line set goes back to the
// record's own default before they are read.
void SetDefaults() {
  const DoorSession defaults;
  doorSession.maxTime = defaults.maxTime;
  doorSession.localColour = defaults.localColour;
  doorSession.sysopFirstName = defaults.sysopFirstName;
  doorSession.sysopLastName = defaults.sysopLastName;
  doorSession.bbsName = defaults.bbsName;
  doorSession.pauseCode = defaults.pauseCode;
  doorSession.bbsType = defaults.bbsType;
  doorSession.statusUpdates = defaults.statusUpdates;
  doorSession.dorinfoColourBoost = defaults.dorinfoColourBoost;
  doorSession.optionW = defaults.optionW;
  doorSession.localScreenOff = defaults.localScreenOff;
  doorSession.useFossil = defaults.useFossil;
  doorSession.useDigi = defaults.useDigi;
  doorSession.lockedBaud = defaults.lockedBaud;
  doorSession.dropFilePath = defaults.dropFilePath;
  doorSession.portBase = defaults.portBase;
  doorSession.portIrq = defaults.portIrq;
  doorSession.comDevices = defaults.comDevices;
  doorSession.useStdio = defaults.useStdio;
  doorSession.connectTarget = defaults.connectTarget;
  doorSession.utf8Line = defaults.utf8Line;
  doorSession.logFilePath = defaults.logFilePath;
  doorSession.commPort = defaults.commPort;
  doorSession.nodeNumber = defaults.nodeNumber;
  doorSession.statusFore = defaults.statusFore;
  doorSession.statusBack = defaults.statusBack;
  doorSession.optionR = defaults.optionR;
  doorSession.leagueName = defaults.leagueName;
  doorSession.leagueBbsNumber = defaults.leagueBbsNumber;
  doorSession.leagueHub = defaults.leagueHub;
  doorSession.leagueOutbounds = defaults.leagueOutbounds;
}

// Reads the named file's lines, else, when there is no file of that name,
// the door's own default file's; nameRead gets the name of the file the
// status is about.
ReadStatus ReadFileOrDefault(std::string_view fileName, std::vector<std::string>& lines,
                             int& errorNumber, std::string& nameRead) {
  nameRead = std::string(fileName);
  const ReadStatus status = ReadTextLines(fileName, lines, errorNumber);
  if (status != ReadStatus::missing) return status;
  nameRead = defaultConfigName;
  return ReadTextLines(defaultConfigName, lines, errorNumber);
}

// The file's lines: the named file, else, when there is no file of that
// name, the door's own default file. Neither there: the missing-file
// message, and the door goes on with the defaults and the command line (a
// door started in an empty directory plays as a local logon). A file that
// is there but cannot be read (a directory, FIFO or device in its place, no
// permission) ends the door: its settings may be what puts the caller on the
// right line, so playing on the defaults would be a guess. A read fault
// inside a file ends the program with its error number.
std::vector<std::string> ReadConfigurationLines(const std::string& fileName) {
  std::vector<std::string> lines;
  int errorNumber = 0;
  std::string nameRead;
  switch (ReadFileOrDefault(fileName, lines, errorNumber, nameRead)) {
    case ReadStatus::ok:
      break;
    case ReadStatus::missing:
      // Without a configuration file no keyword can put the caller on
      // standard input and output, so the sysop's terminal there is free: it
      // shows the message now rather than a blank screen during its pause.
      PresenterOpen(0, 1);
      ConfigError("Configuration file, " + fileName + ", is missing!");
      lines.clear();
      break;
    case ReadStatus::cannotOpen:
      // The file's settings are unknown, and standard output may be the
      // caller's line: the sysop's terminal is not opened, the message goes
      // on the local console alone.
      // The sysop may see neither: the system log has the path and why.
      ConfigError("Configuration file, " + nameRead + ", cannot be read!",
                  LogFileName(AbsolutePath(FindFile(nameRead))) + ": " +
                      CannotOpenText(nameRead, errorNumber));
      NoteEndReason("configuration file unreadable");
      EndProgram(0);
    case ReadStatus::readFault:
      LogError("error: Configuration file, " + LogFileName(AbsolutePath(FindFile(nameRead))) +
               ", read fault: " + ErrorText(errorNumber));
      NoteEndReason("configuration file read fault");
      EndProgram(errorNumber);
    case ReadStatus::hungUp:
      HandleCarrierLoss();
  }
  return lines;
}

// The lines that say something, taken apart, with their line numbers.
std::vector<ConfigLine> TakeApartLines(const std::vector<std::string>& fileLines) {
  std::vector<ConfigLine> lines;
  std::size_t number = 0;
  for (const std::string& line : fileLines) {
    ++number;
    if (IsComment(line)) continue;
    ConfigLine taken = TakeApart(line);
    // A line of spaces alone has no words and says nothing.
    if (taken.keyword.empty()) continue;
    taken.number = number;
    lines.push_back(std::move(taken));
  }
  return lines;
}

}  // namespace

std::vector<std::string_view> ConfigurationKeywords() {
  std::vector<std::string_view> keywords;
  for (const KeywordAction& action : keywordActions) keywords.push_back(action.keyword);
  return keywords;
}

void ReadConfiguration(std::string_view configName) {
  SetDefaults();
  quietRead.on = false;

  const CommandLine commandLine = ReadCommandLine(ProgramParameters());
  // Asked for the usage or the version, or given a command line it cannot
  // run (a long option it does not know, two quiet commands), the door
  // answers on its own output and ends before any session.
  if (const std::string refusal = RefusalText(commandLine); !refusal.empty()) {
    std::fwrite(refusal.data(), 1, refusal.size(), stderr);
    EndProgram(2);
  }
  if (commandLine.helpWanted || commandLine.versionWanted) {
    std::string text = commandLine.helpWanted ? UsageText(configName) : "";
    if (commandLine.versionWanted) {
      text += doorSession.programName.View();
      text += '\n';
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    EndProgram(0);
  }

  const std::string fileName = ConfigFileName(configName, commandLine.configSuffix);
  // Every line is taken apart before the first is acted on, so that an
  // error on one of them knows what the others say.
  const std::vector<ConfigLine> lines = TakeApartLines(ReadConfigurationLines(fileName));
  fileFacts = GatherFileFacts(lines, commandLine.forcedSession);
  for (const ConfigLine& line : lines) ApplyLine(line);

  switch (commandLine.forcedSession) {
    case ForcedSession::maintenance:
      doorSession.bbsType = CodeOf(BbsType::maintenance);
      break;
    case ForcedSession::localLogon:
      doorSession.bbsType = CodeOf(BbsType::localLogon);
      break;
    case ForcedSession::none:
      break;
  }
}

void ReadConfigurationQuietly(std::string_view configName) {
  SetDefaults();
  quietRead.on = true;
  std::vector<std::string> fileLines;
  int errorNumber = 0;
  switch (ReadFileOrDefault(configName, fileLines, errorNumber, quietRead.fileName)) {
    case ReadStatus::ok:
      break;
    case ReadStatus::missing:
      // Nothing configured: the defaults stand.
      return;
    case ReadStatus::cannotOpen:
      QuietFault(1, "cannot read " + quietRead.fileName + ": not a readable regular file");
    case ReadStatus::readFault:
      QuietFault(1, "cannot read " + quietRead.fileName + ": " + std::strerror(errorNumber));
    case ReadStatus::hungUp:
      QuietFault(1, "cannot read " + quietRead.fileName + ": hung up");
  }
  for (const ConfigLine& line : TakeApartLines(fileLines)) ApplyLine(line);
}
