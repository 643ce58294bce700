// The configuration: built-in defaults, then the command-line switches, then
// the lines of the configuration file (DEZADU.CTL, or DOOR.CTL when that is
// missing), into the door session record.
#pragma once

#include <string>
#include <string_view>
#include <vector>

void ReadConfiguration(std::string_view configName);

// Every keyword the file may hold, in upper case.
std::vector<std::string_view> ConfigurationKeywords();
