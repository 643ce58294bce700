// The door's command line: the switches (/X or -X, the letter in any case,
// the value after it as written) and the door's long options (--utf8,
// --connect HOST:PORT, --help, --version, and the quiet commands --scores,
// --league-out and --league-in), read in parameter order into the session.
// What only the configuration reader or the program's entry can act on (the
// file name suffix, the forced session kind, a request for the usage text or
// the version, a quiet command and its values, a long option the door does
// not know) comes back to it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Which session the switches force once the configuration file is read:
// the last of /F, /H and /L wins.
enum class ForcedSession { none, maintenance, localLogon };

// A command run without a session (from cron or a script): it reads its
// files, writes its answer and ends.
enum class QuietCommand { none, scores, leagueOut, leagueIn };

struct CommandLine {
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

// Reads the parameters into the session's switch members and returns the rest.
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
