// The name of the configuration file a door run reads: the game's name with
// the /M suffix put in, shared by the configuration reader and the --help
// text.
#pragma once

#include <string>
#include <string_view>

// The file name with the suffix put between base name and extension
// (DEZADU.CTL with "2" is DEZADU2.CTL); the name is first cut to 79 characters.
std::string ConfigFileName(std::string_view configName, std::string_view suffix);
