// The configuration: built-in defaults, then the command-line switches, then
// the lines of the configuration file (DEZADU.CTL, or DOOR.CTL when that is
// missing), into the door session record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

void ReadConfiguration(std::string_view configName);
// For a command run without a session (from cron): the defaults and then the
// file's keywords (DOOR.CTL when the named file is missing; neither there
// leaves the defaults), and nothing else: no command line, no screen, no
// pause. An invalid line prints one line on standard error and ends the
// program with 2; a file that is there but cannot be read, with 1.
void ReadConfigurationQuietly(std::string_view configName);

// Every keyword the file may hold, in upper case.
std::vector<std::string_view> ConfigurationKeywords();
