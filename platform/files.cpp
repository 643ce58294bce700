#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/link_rule.h"
#include "platform/program_end.h"

namespace {

constexpr std::size_t chunkSize = 4096;
// A first line is known once its 255 kept characters, a CR and an LF are
// read: what follows cannot change it.
constexpr std::size_t firstLineBound = longestLine + 2;

// An open file descriptor, closed when it goes out of scope.
struct OpenFile {
  int fd = -1;
  ~OpenFile() {
    if (fd >= 0) close(fd);
  }
};

// Opens a file for reading, found case-insensitively unless its link is
// refused; errorNumber gets why it could not be.
ReadStatus OpenForReading(std::string_view path, LinkUse links, OpenFile& file, int& errorNumber) {
  switch (links) {
    case LinkUse::followed:
      file.fd = OpenRegularFile(FindFile(path), O_RDONLY);
      break;
    case LinkUse::byRule:
      file.fd = OpenOwnFile(FindFile(path), O_RDONLY);
      break;
    case LinkUse::refused:
      file.fd = OpenUnlinkedFile(path, O_RDONLY);
      break;
  }
  if (file.fd >= 0) return ReadStatus::ok;
  errorNumber = errno;
  return errno == ENOENT ? ReadStatus::missing : ReadStatus::cannotOpen;
}

// Before each chunk: a termination ends the program here (with its
// shutdown); a hang-up stops the read, and the caller's line sees it next.
bool HungUpWhileReading() {
  EndIfTerminationRequested();
  return HangupSignalled();
}

// Reads the next chunk of at most limit bytes into buffer; false at the end
// of the file. A read fault leaves errorNumber set.
bool ReadChunk(int fd, std::size_t limit, std::string& buffer, int& errorNumber) {
  char chunk[chunkSize];
  for (;;) {
    const ssize_t got = read(fd, chunk, std::min(limit, sizeof chunk));
    if (got > 0) {
      buffer.assign(chunk, static_cast<std::size_t>(got));
      return true;
    }
    if (got == 0) return false;
    if (errno != EINTR) {
      errorNumber = errno;
      return false;
    }
    if (HungUpWhileReading()) return false;
  }
}

// Reads lines from the file's first `bound` bytes; the end of the bound
// counts as the end of the file. firstOnly stops after the first line.
ReadStatus ReadLines(std::string_view path, std::vector<std::string>& lines, bool firstOnly,
                     LinkUse links, int& errorNumber) {
  lines.clear();
  OpenFile file;
  if (const ReadStatus opened = OpenForReading(path, links, file, errorNumber);
      opened != ReadStatus::ok) {
    return opened;
  }
  errorNumber = 0;
  const std::size_t bound = firstOnly ? firstLineBound : textFileBound;
  std::size_t taken = 0;
  std::string chunk;
  std::string line;            // the line's first characters, one more than are kept
  std::size_t lineLength = 0;  // the whole line's length
  char lastCharacter = 0;
  auto finishLine = [&] {
    // A CR before the LF ends the line too; it was kept when the line is short.
    if (lastCharacter == '\r' && line.size() == lineLength) line.pop_back();
    if (line.size() > longestLine) line.resize(longestLine);
    lines.push_back(line);
    line.clear();
    lineLength = 0;
    lastCharacter = 0;
  };
  while (taken < bound) {
    if (HungUpWhileReading()) break;
    if (!ReadChunk(file.fd, bound - taken, chunk, errorNumber)) break;
    taken += chunk.size();
    for (char c : chunk) {
      if (c == '\n') {
        finishLine();
        if (firstOnly) return ReadStatus::ok;
        continue;
      }
      ++lineLength;
      lastCharacter = c;
      if (line.size() <= longestLine) line.push_back(c);
    }
  }
  if (errorNumber != 0) return ReadStatus::readFault;
  if (HangupSignalled()) {
    lines.clear();
    return ReadStatus::hungUp;
  }
  if (lineLength > 0) finishLine();
  return ReadStatus::ok;
}

}  // namespace

std::string FindFile(std::string_view path) {
  std::string written(path);
  struct stat status {};
  if (written.empty() || stat(written.c_str(), &status) == 0) return written;
  const std::size_t slash = written.rfind('/');
  const std::string directory = slash == std::string::npos ? "" : written.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? written : written.substr(slash + 1);
  if (name.empty()) return written;
  DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) return written;
  // Of several names that match, the one first in byte order is taken, so
  // the choice does not depend on the directory's order.
  std::string found;
  while (dirent* entry = readdir(listing)) {
    if (strcasecmp(entry->d_name, name.c_str()) == 0 &&
        (found.empty() || std::strcmp(entry->d_name, found.c_str()) < 0)) {
      found = entry->d_name;
    }
  }
  closedir(listing);
  return found.empty() ? written : directory + found;
}

bool SameFile(std::string_view a, std::string_view b) {
  struct stat first {};
  struct stat second {};
  return stat(std::string(a).c_str(), &first) == 0 && stat(std::string(b).c_str(), &second) == 0 &&
         first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

ReadStatus ReadTextLines(std::string_view path, std::vector<std::string>& lines, int& errorNumber) {
  return ReadLines(path, lines, false, LinkUse::followed, errorNumber);
}

ReadStatus ReadFirstLine(std::string_view path, std::string& line, int& errorNumber,
                         LinkUse links) {
  std::vector<std::string> lines;
  const ReadStatus status = ReadLines(path, lines, true, links, errorNumber);
  line = lines.empty() ? std::string() : lines.front();
  return status;
}

ReadStatus ReadFileStart(std::string_view path, std::size_t maxBytes, std::string& bytes,
                         int& errorNumber, LinkUse links) {
  bytes.clear();
  OpenFile file;
  if (const ReadStatus opened = OpenForReading(path, links, file, errorNumber);
      opened != ReadStatus::ok) {
    return opened;
  }
  errorNumber = 0;
  std::string chunk;
  while (bytes.size() < maxBytes) {
    if (HungUpWhileReading()) break;
    if (!ReadChunk(file.fd, maxBytes - bytes.size(), chunk, errorNumber)) break;
    bytes += chunk;
  }
  if (errorNumber != 0) return ReadStatus::readFault;
  if (HangupSignalled()) {
    bytes.clear();
    return ReadStatus::hungUp;
  }
  return ReadStatus::ok;
}

int OpenRegularFile(std::string_view path, int flags, unsigned mode) {
  // O_NONBLOCK so that a FIFO without a writer (or a reader, for writing)
  // or a device cannot hold up the open itself.
  // O_NOCTTY so that a terminal never becomes the door's controlling one.
  const int fd = open(std::string(path).c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                      static_cast<mode_t>(mode));
  if (fd < 0) return -1;
  return KeepRegularFile(fd, flags);
}

int WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return 0;
}

PathParts SplitPath(std::string_view path) {
  PathParts parts;
  const std::size_t slash = path.rfind('/');
  std::string_view rest = path;
  if (slash != std::string_view::npos) {
    parts.directory = std::string(path.substr(0, slash + 1));
    rest = path.substr(slash + 1);
  }
  const std::size_t dot = rest.rfind('.');
  if (dot == std::string_view::npos) {
    parts.name = std::string(rest);
  } else {
    parts.name = std::string(rest.substr(0, dot));
    parts.extension = std::string(rest.substr(dot));
  }
  return parts;
}

bool AppendToFile(std::string_view path, std::string_view bytes) {
  const int fd = OpenOwnFile(path, O_WRONLY | O_APPEND | O_CREAT, 0644);
  if (fd < 0) return false;
  const ssize_t written = write(fd, bytes.data(), bytes.size());
  const bool whole = written >= 0 && static_cast<std::size_t>(written) == bytes.size();
  const bool closed = close(fd) == 0;
  return whole && closed;
}
