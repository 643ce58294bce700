// The door's command line: the switches (/X or -X, the letter in any case,
// the value after it as written) and the door's long options (--utf8,
// --connect HOST:PORT, --help, --version, and the quiet commands --scores,
// --league-out and --league-in), read in parameter order into a value. The
// program's entry reads it once; the configuration reader lays its settings
// over the defaults before the file's lines, the local logon takes a node
// from its first parameter, and the quiet commands their values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which session the switches force once the configuration file is read:
// the last of /F, /H and /L wins.
enum class ForcedSession { none, maintenance, localLogon };

// A command run without a session (from cron or a script): it reads its
// files, writes its answer and ends.
enum class QuietCommand { none, scores, leagueOut, leagueIn };

// What the switches and the session's long options set, for the
// configuration reader to lay over its defaults; unset: the default stands.
// The last of a switch given twice wins.
struct CommandLineSettings {
  std::optional<std::int32_t> lockedBaud;    // /B
  std::optional<std::uint8_t> commPort;      // /C, cut to 8 bits
  std::optional<std::uint8_t> nodeNumber;    // /N, cut to 8 bits
  std::optional<std::string> dropFilePath;   // /P, ending in "/" (empty: the current directory)
  bool ripLocally = false;                   // /R
  bool localScreenOff = false;               // /V
  bool multitaskerAsFound = false;           // /W
  bool utf8Line = false;                     // --utf8
  std::optional<std::string> connectTarget;  // --connect HOST:PORT
  friend bool operator==(const CommandLineSettings&, const CommandLineSettings&) = default;
};

struct CommandLine {
  CommandLineSettings settings;
  // The program's first parameter as written (empty when there is none): a
  // local logon started by hand runs as the node it names.
  std::string firstParameter;
  std::string configSuffix;  // /M: at most two characters
  ForcedSession forcedSession = ForcedSession::none;
  bool helpWanted = false;     // --help
  bool versionWanted = false;  // --version
  std::string unknownOption;   // the first --word that is not the door's, as written
  QuietCommand quietCommand = QuietCommand::none;
  std::string quietCommandName;  // as written, without "=value": "--scores"
  // The values the quiet command took: "--scores=FORM" or the parameters
  // right after it that are no long option, as many as it takes (FORM and
  // FILE; DIR), so that a path beginning with "/" is a value, not a switch.
  std::vector<std::string> commandValues;
  // Words that are neither a switch, a long option nor a value taken (in a
  // session, the local logon's node number); a quiet command takes none.
  std::vector<std::string> bareWords;
  bool leagueWanted = false;  // --league: the --scores bulletin of the league
  // A line for a command line that cannot run (two quiet commands, --league
  // without --scores); empty when there is none.
  std::string problem;
};

// Reads the parameters, in their order.
CommandLine ReadCommandLine(const std::vector<std::string>& parameters);

// The text to print on standard error for a command line the door refuses
// before reading anything (an unknown long option, a problem); empty when it
// may run. Such a command line ends with exit code 2.
std::string RefusalText(const CommandLine& commandLine);

// The command line runs a quiet command: one is given, and neither a refusal
// nor --help or --version (which answer first) stands in its way.
bool RunsQuietCommand(const CommandLine& commandLine);

// The short usage text --help prints, naming the configuration file and its
// keywords.
std::string UsageText(std::string_view configName);
// The one line printed for a long option the door does not know.
std::string UnknownOptionText(std::string_view option);

// Every long option the door knows, as written ("--utf8"), and every switch
// letter ('B'), in the order --help lists them.
std::vector<std::string> LongOptionNames();
std::vector<char> SwitchLetters();
