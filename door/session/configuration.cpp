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

#include "door/record/door_configuration.h"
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
#include "platform/text_case.h"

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

// STDIO, FOSSIL and XFOSSIL put the caller on standard input and output,
// and a DOOR32.SYS may do so too: then that terminal is the caller's line
// and the door must not draw on it. /F, /H and /L make the session local
// whatever the file says.
bool SysopTerminalFree(const std::vector<ConfigLine>& lines, ForcedSession forced) {
  if (forced != ForcedSession::none) return true;
  for (const ConfigLine& line : lines) {
    if (line.keyword == "STDIO" || line.keyword == "FOSSIL" || line.keyword == "XFOSSIL" ||
        (line.keyword == "BBSTYPE" && line.value == "DOOR32")) {
      return false;
    }
  }
  return true;
}

// The last LOGFILE of the file, wherever it stands; empty: none.
std::string LastLogFile(const std::vector<ConfigLine>& lines) {
  std::string logFile;
  for (const ConfigLine& line : lines) {
    if (line.keyword == "LOGFILE") logFile = line.rest;
  }
  return logFile;
}

// A line that is no setting of the door's: a keyword action throws it, and
// the reading of the lines stops there.
struct InvalidLine {
  const ConfigLine* line;
};

[[noreturn]] void InvalidParameter(const ConfigLine& line) {
  throw InvalidLine{&line};
}

// The quiet form of an error, for a command run without a session (from
// cron): one line on standard error (its bytes escaped, as the log writes
// them, since a line may hold anything) and the exit code.
[[noreturn]] void QuietFault(int code, const std::string& text) {
  const std::string line = "thefen: " + EscapedForLog(text) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  EndWithFault(code);
}

// PORTn: word 2 is the base address in hexadecimal without a prefix (a
// word that already has "$" is no such number and gives 0), word 3 the
// interrupt line in decimal.
void SetPort(DoorConfiguration& c, std::size_t index, const ConfigLine& line) {
  c.portBase[index] = NumberAs<std::uint16_t>("$" + line.value);
  c.portIrq[index] = NumberAs<std::uint8_t>(line.third);
}

void SetBbsType(DoorConfiguration& c, const ConfigLine& line) {
  // Codes 0 and 1 are also reached by /F, /H and /L.
  const BbsTypeEntry* type = BbsTypeOfKeyword(line.value);
  if (type == nullptr) InvalidParameter(line);
  c.bbsType = CodeOf(type->type);
}

void SetStatusUpdates(DoorConfiguration& c, const ConfigLine& line) {
  if (line.value == "ON") {
    c.statusUpdates = true;
  } else if (line.value == "OFF") {
    c.statusUpdates = false;
  } else {
    InvalidParameter(line);
  }
}

// CHARSET CP437|UTF8|AUTO: the caller's characters above 127. UTF8 alone
// on a line is CHARSET UTF8.
void SetCharset(DoorConfiguration& c, const ConfigLine& line) {
  if (line.value == "CP437") {
    c.charset = LineCharset::cp437;
  } else if (line.value == "UTF8") {
    c.charset = LineCharset::utf8;
  } else if (line.value == "AUTO") {
    c.charset = LineCharset::automatic;
  } else {
    InvalidParameter(line);
  }
}

// COMDEVICE n path: the device that stands for COMn (1..4).
void SetComDevicePath(DoorConfiguration& c, const ConfigLine& line) {
  const std::int64_t port = NumberOrZero(line.value);
  if (port < 1 || port > 4) InvalidParameter(line);
  c.comDevices[static_cast<std::size_t>(port - 1)] = line.restAfterValue;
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
void SetLeague(DoorConfiguration& c, const ConfigLine& line) {
  const bool nameFits =
      !line.value.empty() && line.value.size() <= 16 &&
      line.value.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") == std::string::npos;
  const int number = DecimalInRange(line.third, 1, 999);
  if (!nameFits || number < 0) InvalidParameter(line);
  c.leagueName = line.value;
  c.leagueBbsNumber = number;
}

// LEAGUEBSO outbound zone:net/node[.point]: one more outbound and address
// that every league packet is queued for.
void AddLeagueOutbound(DoorConfiguration& c, const ConfigLine& line) {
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
  c.leagueOutbounds.push_back(outbound);
}

using Line = const ConfigLine&;

struct KeywordAction {
  std::string_view keyword;
  void (*apply)(DoorConfiguration& configuration, Line line);
};

// Every keyword the file may hold. A keyword is matched whole (COLOR1 is
// not COLOR); the flag keywords only ever set their flags.
const KeywordAction keywordActions[] = {
    {"SYSOPFIRST", [](DoorConfiguration& c, Line l) { c.sysopFirstName = l.rest; }},
    {"SYSOPLAST", [](DoorConfiguration& c, Line l) { c.sysopLastName = l.rest; }},
    {"BBSNAME", [](DoorConfiguration& c, Line l) { c.bbsName = l.rest; }},
    {"BBSTYPE", SetBbsType},
    {"STATUS", SetStatusUpdates},
    {"DIGI", [](DoorConfiguration& c, Line) { c.deviceKeepsSpeed = true; }},
    {"FOSSIL", [](DoorConfiguration& c, Line) { c.remoteOnStdio = true; }},
    {"XFOSSIL",
     [](DoorConfiguration& c, Line) {
       c.remoteOnStdio = true;
       c.keepLineOnExit = true;
     }},
    {"LOCKBAUD",
     [](DoorConfiguration& c, Line l) { c.lockedBaud = NumberAs<std::int32_t>(l.value); }},
    {"PORT1", [](DoorConfiguration& c, Line l) { SetPort(c, 0, l); }},
    {"PORT2", [](DoorConfiguration& c, Line l) { SetPort(c, 1, l); }},
    {"PORT3", [](DoorConfiguration& c, Line l) { SetPort(c, 2, l); }},
    {"PORT4", [](DoorConfiguration& c, Line l) { SetPort(c, 3, l); }},
    {"STATFORE",
     [](DoorConfiguration& c, Line l) { c.statusFore = NumberAs<std::uint8_t>(l.value); }},
    {"STATBACK",
     [](DoorConfiguration& c, Line l) { c.statusBack = NumberAs<std::uint8_t>(l.value); }},
    {"MAXTIME", [](DoorConfiguration& c, Line l) { c.maxTime = NumberAs<std::uint16_t>(l.value); }},
    {"COLOR", [](DoorConfiguration& c, Line) { c.localColour = true; }},
    {"MONO", [](DoorConfiguration& c, Line) { c.localColour = false; }},
    {"COLOR1", [](DoorConfiguration& c, Line) { c.dorinfoColourBoost = true; }},
    {"COMPORT", [](DoorConfiguration& c, Line l) { c.commPort = NumberAs<std::uint8_t>(l.value); }},
    {"PAUSECODE", [](DoorConfiguration& c, Line l) { c.pauseCode = l.rest; }},
    // The caller's line on Linux.
    {"COMDEVICE", SetComDevicePath},
    {"STDIO", [](DoorConfiguration& c, Line) { c.useStdio = true; }},
    {"CONNECT", [](DoorConfiguration& c, Line l) { c.connectTarget = l.valueAsWritten; }},
    {"CHARSET", SetCharset},
    {"UTF8", [](DoorConfiguration& c, Line) { c.charset = LineCharset::utf8; }},
    {"LOGFILE", [](DoorConfiguration& c, Line l) { c.logFilePath = l.rest; }},
    // The league this BBS plays in.
    {"LEAGUE", SetLeague},
    {"LEAGUEHUB", [](DoorConfiguration& c, Line) { c.leagueHub = true; }},
    {"LEAGUEBSO", AddLeagueOutbound},
};

void ApplyLine(DoorConfiguration& configuration, const ConfigLine& line) {
  for (const KeywordAction& action : keywordActions) {
    if (line.keyword == action.keyword) {
      action.apply(configuration, line);
      return;
    }
  }
  // Any other keyword is not the door's and is passed over.
}

// The lines in file order; the first invalid one stops the reading and is
// returned, the lines after it never read.
const ConfigLine* ApplyLines(DoorConfiguration& configuration,
                             const std::vector<ConfigLine>& lines) {
  try {
    for (const ConfigLine& line : lines) ApplyLine(configuration, line);
  } catch (const InvalidLine& invalid) {
    return invalid.line;
  }
  return nullptr;
}

// The switches over the defaults: the file's keywords are read over them.
void ApplySwitches(DoorConfiguration& c, const CommandLineSettings& settings) {
  if (settings.lockedBaud) c.lockedBaud = *settings.lockedBaud;
  if (settings.commPort) c.commPort = *settings.commPort;
  if (settings.nodeNumber) c.nodeNumber = *settings.nodeNumber;
  if (settings.dropFilePath) c.dropFilePath = *settings.dropFilePath;
  if (settings.connectTarget) c.connectTarget = *settings.connectTarget;
  if (settings.ripLocally) c.ripLocally = true;
  if (settings.localScreenOff) c.localScreenOff = true;
  if (settings.multitaskerAsFound) c.multitaskerAsFound = true;
  if (settings.utf8Line) c.charset = LineCharset::utf8;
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

ConfigurationRead ReadConfiguration(std::string_view configName, const CommandLine& commandLine) {
  ConfigurationRead read;
  ApplySwitches(read.configuration, commandLine.settings);

  const std::string fileName = ConfigFileName(configName, commandLine.configSuffix);
  std::vector<std::string> fileLines;
  switch (ReadFileOrDefault(fileName, fileLines, read.errorNumber, read.fileName)) {
    case ReadStatus::ok:
      break;
    case ReadStatus::missing:
      // The message names the file the door was asked for.
      read.fault = ConfigurationFault::missing;
      read.fileName = fileName;
      break;
    case ReadStatus::cannotOpen:
      read.fault = ConfigurationFault::cannotOpen;
      return read;
    case ReadStatus::readFault:
      read.fault = ConfigurationFault::readFault;
      return read;
    case ReadStatus::hungUp:
      read.fault = ConfigurationFault::hungUp;
      return read;
  }

  // Every line is taken apart before the first is acted on, so that an
  // error on one of them knows what the others say.
  const std::vector<ConfigLine> lines = TakeApartLines(fileLines);
  read.sysopTerminalFree = SysopTerminalFree(lines, commandLine.forcedSession);
  if (const ConfigLine* invalid = ApplyLines(read.configuration, lines)) {
    read.fault = ConfigurationFault::invalidLine;
    read.lineNumber = invalid->number;
    read.line = invalid->asWritten;
    // The error goes to the door log wherever in the file LOGFILE stands.
    read.configuration.logFilePath = LastLogFile(lines);
    return read;
  }

  switch (commandLine.forcedSession) {
    case ForcedSession::maintenance:
      read.configuration.bbsType = CodeOf(BbsType::maintenance);
      break;
    case ForcedSession::localLogon:
      read.configuration.bbsType = CodeOf(BbsType::localLogon);
      break;
    case ForcedSession::none:
      break;
  }
  return read;
}

void TakeConfiguration(DoorSession& session, const DoorConfiguration& configuration) {
  session.configuration = configuration;
  session.nodeNumber = configuration.nodeNumber;
  session.commPort = configuration.commPort;
  session.lockedBaud = configuration.lockedBaud;
  session.bbsName = configuration.bbsName;
  session.sysopFirstName = configuration.sysopFirstName;
  session.sysopLastName = configuration.sysopLastName;
}

void ReportConfigurationFault(const ConfigurationRead& read) {
  switch (read.fault) {
    case ConfigurationFault::none:
      return;
    case ConfigurationFault::missing:
      // Without a configuration file no keyword can put the caller on
      // standard input and output, so the sysop's terminal there is free: it
      // shows the message now rather than a blank screen during its pause.
      PresenterOpen(0, 1);
      ConfigError("Configuration file, " + read.fileName + ", is missing!");
      return;
    case ConfigurationFault::cannotOpen:
      // The file's settings are unknown, and standard output may be the
      // caller's line: the sysop's terminal is not opened, the message goes
      // on the local console alone.
      // The sysop may see neither: the system log has the path and why.
      ConfigError("Configuration file, " + read.fileName + ", cannot be read!",
                  LogFileName(AbsolutePath(FindFile(read.fileName))) + ": " +
                      CannotOpenText(read.fileName, read.errorNumber));
      EndSession(EndReason::configurationUnreadable);
    case ConfigurationFault::readFault:
      LogError("error: Configuration file, " + LogFileName(AbsolutePath(FindFile(read.fileName))) +
               ", read fault: " + ErrorText(read.errorNumber));
      EndSession(EndReason::configurationReadFault, read.errorNumber);
    case ConfigurationFault::hungUp:
      HandleCarrierLoss();
    case ConfigurationFault::invalidLine:
      // The framed error on the sysop's screen where it is free, and in the
      // door log with the line that caused it; the door then ends.
      if (read.sysopTerminalFree) PresenterOpen(0, 1);
      ConfigError("Invalid parameter",
                  "line " + std::to_string(read.lineNumber) + ": " + read.line);
      EndSession(EndReason::invalidConfiguration);
  }
}

DoorConfiguration ReadConfigurationQuietly(std::string_view configName) {
  DoorConfiguration configuration;
  std::vector<std::string> fileLines;
  int errorNumber = 0;
  std::string fileName;
  switch (ReadFileOrDefault(configName, fileLines, errorNumber, fileName)) {
    case ReadStatus::ok:
      break;
    case ReadStatus::missing:
      // Nothing configured: the defaults stand.
      return configuration;
    case ReadStatus::cannotOpen:
      QuietFault(1, "cannot read " + fileName + ": not a readable regular file");
    case ReadStatus::readFault:
      QuietFault(1, "cannot read " + fileName + ": " + std::strerror(errorNumber));
    case ReadStatus::hungUp:
      QuietFault(1, "cannot read " + fileName + ": hung up");
  }
  const std::vector<ConfigLine> lines = TakeApartLines(fileLines);
  if (const ConfigLine* invalid = ApplyLines(configuration, lines)) {
    QuietFault(2, fileName + " line " + std::to_string(invalid->number) +
                      ": Invalid parameter: " + invalid->asWritten);
  }
  return configuration;
}
