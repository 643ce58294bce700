// The configuration: built-in defaults, then the command line's switches,
// then the lines of the configuration file (DEZADU.CTL, or DOOR.CTL when that
// is missing), read into a DoorConfiguration. Start-up takes the value into
// the session before it reports what went wrong, so that the error line
// reaches the door log the file names and carries the node of /N.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "door/record/door_configuration.h"
#include "door/record/door_session.h"
#include "door/session/command_line.h"

enum class ConfigurationFault {
  none,
  missing,      // neither the named file nor DOOR.CTL: the defaults and switches stand
  cannotOpen,   // a file there that cannot be read (not a regular file, no permission)
  readFault,    // a read fault inside the file
  hungUp,       // the line hung up during the read
  invalidLine,  // a line that is no setting; the lines after it were not read
};

// What reading the configuration came to.
struct ConfigurationRead {
  // After an invalid line: the lines before it, and the file's last LOGFILE
  // wherever it stands.
  DoorConfiguration configuration;
  ConfigurationFault fault = ConfigurationFault::none;
  std::string fileName;  // the file a fault is about
  int errorNumber = 0;
  std::size_t lineNumber = 0;  // the invalid line: its number (comments counted) and text
  std::string line;
  // No keyword may put the caller on standard input and output, so the
  // terminal there is the sysop's, free to show an invalid line's error.
  bool sysopTerminalFree = true;
};

ConfigurationRead ReadConfiguration(std::string_view configName, const CommandLine& commandLine);

// The configuration into a session value: kept as read, and the members a
// drop file may still change (the node, the port and its speed, the BBS's
// and the sysop's names) start from it.
void TakeConfiguration(DoorSession& session, const DoorConfiguration& configuration);

// A missing file: the framed error, and the door goes on with the defaults
// and the switches (a door started in an empty directory plays as a local
// logon). A file that is there but cannot be read ends the door: its
// settings may be what puts the caller on the right line, so playing on the
// defaults would be a guess; so does an invalid line, with the line in the
// door log. A read fault ends the program with its error number, a hang-up
// as carrier loss.
void ReportConfigurationFault(const ConfigurationRead& read);

// For a command run without a session (from cron): the defaults and then the
// file's keywords (DOOR.CTL when the named file is missing; neither there
// leaves the defaults), and nothing else: no command line, no screen, no
// pause. An invalid line prints one line on standard error and ends the
// program with 2; a file that is there but cannot be read, with 1.
DoorConfiguration ReadConfigurationQuietly(std::string_view configName);

// Every keyword the file may hold, in upper case.
std::vector<std::string_view> ConfigurationKeywords();
