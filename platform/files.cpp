#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t longestLine = 255;

// An open file descriptor, closed when it goes out of scope.
struct OpenFile {
  int fd = -1;
  ~OpenFile() {
    if (fd >= 0) close(fd);
  }
};

// Opens a file for reading, found case-insensitively; a directory does not
// count as a file.
bool OpenForReading(std::string_view path, OpenFile& file) {
  file.fd = open(FindFile(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (file.fd < 0) return false;
  struct stat status {};
  if (fstat(file.fd, &status) != 0 || S_ISDIR(status.st_mode)) return false;
  return true;
}

// Reads the next chunk into buffer; false at the end of the file. A read
// fault leaves errorNumber set.
bool ReadChunk(int fd, std::string& buffer, int& errorNumber) {
  char chunk[4096];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got > 0) {
      buffer.assign(chunk, static_cast<std::size_t>(got));
      return true;
    }
    if (got == 0) return false;
    if (errno != EINTR) {
      errorNumber = errno;
      return false;
    }
  }
}

// Reads lines until the end of the file, or until the first line when
// firstOnly is set.
ReadStatus ReadLines(std::string_view path, std::vector<std::string>& lines, bool firstOnly,
                     int& errorNumber) {
  lines.clear();
  OpenFile file;
  if (!OpenForReading(path, file)) return ReadStatus::cannotOpen;
  errorNumber = 0;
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
  while (ReadChunk(file.fd, chunk, errorNumber)) {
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

ReadStatus ReadTextLines(std::string_view path, std::vector<std::string>& lines, int& errorNumber) {
  return ReadLines(path, lines, false, errorNumber);
}

ReadStatus ReadFirstLine(std::string_view path, std::string& line, int& errorNumber) {
  std::vector<std::string> lines;
  const ReadStatus status = ReadLines(path, lines, true, errorNumber);
  line = lines.empty() ? std::string() : lines.front();
  return status;
}

ReadStatus ReadFileStart(std::string_view path, std::size_t maxBytes, std::string& bytes,
                         int& errorNumber) {
  bytes.clear();
  OpenFile file;
  if (!OpenForReading(path, file)) return ReadStatus::cannotOpen;
  errorNumber = 0;
  std::string chunk;
  while (bytes.size() < maxBytes && ReadChunk(file.fd, chunk, errorNumber)) {
    bytes.append(chunk, 0, maxBytes - bytes.size());
  }
  return errorNumber != 0 ? ReadStatus::readFault : ReadStatus::ok;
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
  const int fd = open(std::string(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const ssize_t written = write(fd, bytes.data(), bytes.size());
  const bool whole = written >= 0 && static_cast<std::size_t>(written) == bytes.size();
  const bool closed = close(fd) == 0;
  return whole && closed;
}
