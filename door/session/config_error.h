// The framed error the configuration reader and the drop-file readers show
// when a file cannot be had or holds a bad line: on the local console and in
// the door log.
#pragma once

#include <string_view>

// Two BELs, "ERROR: " + message, two BELs, a 2000 ms pause. The door log gets
// "error: " + message, and then ": " + logDetail when there is one (what the
// screen leaves out).
void ConfigError(std::string_view message, std::string_view logDetail = {});
