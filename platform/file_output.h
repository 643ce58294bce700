// Handing a finished document to its reader: a file replaced whole, or
// standard output. A file is written under a temporary name in its own
// directory and then renamed over the old one, so that a reader (a web
// server, a BBS showing a bulletin) sees either the old file or the new one,
// never half of it. The rename replaces a link at the name rather than
// writing through it; the directory is reached by the link rule
// (link_rule.h).
#pragma once

#include <string_view>

// Writes bytes as the new contents of path: 0, or the error number of the
// step that failed (the file as it was, no temporary file left behind). The
// new file gets the usual mode for a new file (0666 less the umask).
int ReplaceFileContents(std::string_view path, std::string_view bytes);
// Writes all the bytes to standard output: 0 or the error number.
int WriteStandardOutput(std::string_view bytes);
