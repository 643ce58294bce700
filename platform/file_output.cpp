#include "platform/file_output.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/files.h"

namespace {

// The mode a file created now would get: 0666 less the umask (umask can
// only be read by setting it, so it is put back at once).
mode_t NewFileMode() {
  const mode_t mask = umask(022);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

int ReplaceFileContents(std::string_view path, std::string_view bytes) {
  // The temporary name lies beside the file, so that the rename stays on one
  // file system and is atomic.
  std::string temporary = std::string(path) + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return errno;
  int code = fchmod(fd, NewFileMode()) != 0 ? errno : 0;
  if (code == 0) code = WriteAll(fd, bytes);
  // Flushed to the disk before the rename, so a crash cannot leave the name
  // pointing at an empty file.
  if (code == 0 && fsync(fd) != 0) code = errno;
  if (close(fd) != 0 && code == 0) code = errno;
  if (code == 0 && rename(temporary.c_str(), std::string(path).c_str()) != 0) code = errno;
  if (code != 0) unlink(temporary.c_str());
  return code;
}

int WriteStandardOutput(std::string_view bytes) {
  return WriteAll(STDOUT_FILENO, bytes);
}
