// The door's command line: the switches (/X or -X, the letter in any case,
// the value after it as written) and the door's long options (--utf8,
// --connect HOST:PORT, --help, --version), read in parameter order into the
// session. What only the configuration reader can act on (the file name
// suffix, the forced session kind, a request for the usage text or the
// version, a long option the door does not know) comes back to it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Which session the switches force once the configuration file is read:
// the last of /F, /H and /L wins.
enum class ForcedSession { none, maintenance, localLogon };

struct CommandLine {
  std::string configSuffix;  // /M: at most two characters
  ForcedSession forcedSession = ForcedSession::none;
  bool helpWanted = false;     // --help
  bool versionWanted = false;  // --version
  std::string unknownOption;   // the first --word that is not the door's, as written
};

// Reads the parameters into the session's switch members and returns the rest.
CommandLine ReadCommandLine(const std::vector<std::string>& parameters);

// The short usage text --help prints, naming the configuration file and its
// keywords.
std::string UsageText(std::string_view configName);
// The one line printed for a long option the door does not know.
std::string UnknownOptionText(std::string_view option);
