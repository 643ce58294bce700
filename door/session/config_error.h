// The framed error the configuration reader and the drop-file readers show
// when a file cannot be had or holds a bad line: on the local console, and
// as an error line in the door log and the system log.
#pragma once

#include <string_view>

#include "door/record/door_log.h"

// Two BELs, "ERROR: " + message, two BELs, a 2000 ms pause. The error line
// is "error: " + message, and then ": " + logDetail when there is one (what
// the screen leaves out: the line, the file's path and why).
void ConfigError(std::string_view message, const LogText& logDetail = {});
