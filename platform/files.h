// Files the door reads and writes: text files read line by line, the first
// bytes of a binary file, and case-insensitive lookup. A name is looked up
// as written, then case-insensitively in its directory, because Linux BBS
// packages write drop files in either case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The path as written when it exists, else the first entry of its directory
// whose name matches it case-insensitively, else the path as written.
std::string FindFile(std::string_view path);

enum class ReadStatus { ok, cannotOpen, readFault };

// Reads a text file's lines (CR LF or LF; a last line without an end counts),
// each cut to 255 characters. errorNumber gets errno on a read fault.
ReadStatus ReadTextLines(std::string_view path, std::vector<std::string>& lines,
                         int& errorNumber);
// Reads the first line only.
ReadStatus ReadFirstLine(std::string_view path, std::string& line, int& errorNumber);
// Reads up to maxBytes from the start of a file; bytes gets what was there.
ReadStatus ReadFileStart(std::string_view path, std::size_t maxBytes, std::string& bytes,
                         int& errorNumber);

// Splits a path into directory (with its trailing "/"), base name and
// extension (with its dot).
struct PathParts {
  std::string directory;
  std::string name;
  std::string extension;
};
PathParts SplitPath(std::string_view path);

// Appends bytes to a file (created when missing) with one write in append
// mode, so that lines of several nodes never interleave. False on failure.
bool AppendToFile(std::string_view path, std::string_view bytes);
