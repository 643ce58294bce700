// Files the door reads and writes: text files read line by line, the first
// bytes of a binary file, and case-insensitive lookup. A name is looked up
// as written, then case-insensitively in its directory, because Linux BBS
// packages write drop files in either case.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The path as written when it exists, else the first entry of its directory
// whose name matches it case-insensitively, else the path as written.
std::string FindFile(std::string_view path);

// True when both paths exist and name one file (the same inode, through
// links or other spellings of the path).
bool SameFile(std::string_view a, std::string_view b);

// Every file the door reads is opened without blocking (a FIFO with no
// writer, a device), must be a regular file, and is read with a bound that
// fits it, so that a link to /dev/zero or a huge file cannot hold up the
// start. Between chunks a read looks at the program-end flags: a termination
// ends the program there, a hang-up stops the read.
enum class ReadStatus {
  ok,
  missing,     // no file of that name
  cannotOpen,  // there, but not a regular file (errorNumber EINVAL), or not readable
  readFault,   // errorNumber has the error
  hungUp,      // a hang-up arrived before the read was done; nothing read
};

// How a read treats a symbolic link at the file: followed as the system
// follows it (the BBS's and the sysop's files: drop files, the
// configuration, DELAY.TXT), followed only by the link rule of link_rule.h
// (the door's own files, which it also writes), or not at all at the file's
// own name (a packet in a mailer's inbound), which counts as cannotOpen.
enum class LinkUse { followed, byRule, refused };

// Text files (drop files, the configuration) are read up to this many bytes;
// the lines past it are not read.
constexpr std::size_t textFileBound = 64 * 1024;
// Text lines are cut to this many characters.
constexpr std::size_t longestLine = 255;

// Reads a text file's lines (CR LF or LF; a last line without an end counts),
// each cut to 255 characters, from its first 64 KiB. errorNumber gets errno
// on a read fault, and why the file could not be opened when it could not.
ReadStatus ReadTextLines(std::string_view path, std::vector<std::string>& lines, int& errorNumber);
// Reads the first line only, as far as the 255 characters kept.
ReadStatus ReadFirstLine(std::string_view path, std::string& line, int& errorNumber,
                         LinkUse links = LinkUse::followed);
// Reads up to maxBytes from the start of a file; bytes gets what was there.
// A name whose link is refused is not looked up in another case.
ReadStatus ReadFileStart(std::string_view path, std::size_t maxBytes, std::string& bytes,
                         int& errorNumber, LinkUse links = LinkUse::followed);

// Opens a regular file with open's flags (O_CLOEXEC and O_NOCTTY added),
// without blocking on a FIFO or device; the descriptor is blocking again once
// the file is known to be regular. -1 with errno set when it cannot be
// opened: ENOENT when there is no such file, EINVAL when it is not a regular
// file, open's own error otherwise.
int OpenRegularFile(std::string_view path, int flags, unsigned mode = 0);

// Writes every byte to fd, going on after a short write or a signal: 0 or
// the error number.
int WriteAll(int fd, std::string_view bytes);

// Splits a path into directory (with its trailing "/"), base name and
// extension (with its dot).
struct PathParts {
  std::string directory;
  std::string name;
  std::string extension;
};
PathParts SplitPath(std::string_view path);

// Appends bytes to a regular file (created when missing) with one write in
// append mode, so that lines of several nodes never interleave; a FIFO or a
// device is never written to, nor a link by another user (link_rule.h).
// False on failure.
bool AppendToFile(std::string_view path, std::string_view bytes);
