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
// The framed error on the local console: two BELs, "ERROR: " + message, two
// BELs, a 2000 ms pause. The door log gets "error: " + message, and then
// ": " + logDetail when there is one (what the screen leaves out).
void ConfigError(std::string_view message, std::string_view logDetail = {});

// Every keyword the file may hold, in upper case.
std::vector<std::string_view> ConfigurationKeywords();

// The file name with the /M suffix put between base name and extension
// (DEZADU.CTL with "2" is DEZADU2.CTL); the name is first cut to 79 characters.
std::string ConfigFileName(std::string_view configName, std::string_view suffix);
