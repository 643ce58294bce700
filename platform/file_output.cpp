#include "platform/file_output.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files.h"
#include "platform/link_rule.h"

namespace {

// The mode a file created now would get: 0666 less the umask (umask can
// only be read by setting it, so it is put back at once).
mode_t NewFileMode() {
  const mode_t mask = umask(022);
  umask(mask);
  return 0666 & ~mask;
}

// A new file beside the place's name, "NAME.xxxxxx" with six random
// letters and digits, created exclusively (mode 0600, no link followed):
// the descriptor with temporary set to its name, or -1 with errno.
int CreateTemporaryFile(const FilePlace& place, std::string& temporary) {
  static constexpr char letters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char random[6];
    if (getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
      if (errno == EINTR) continue;
      return -1;
    }
    temporary = place.name + ".";
    for (const unsigned char r : random) temporary += letters[r % (sizeof letters - 1)];
    const int fd = openat(place.directory, temporary.c_str(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

int ReplaceFileContents(std::string_view path, std::string_view bytes) {
  // The directory is reached by the link rule; the rename then replaces
  // whatever has the name (a link included) and never writes through it.
  FilePlace place;
  if (const int code = FindFilePlace(path, place); code != 0) return code;
  // The temporary name lies beside the file, so that the rename stays on one
  // file system and is atomic.
  std::string temporary;
  const int fd = CreateTemporaryFile(place, temporary);
  if (fd < 0) return errno;
  int code = fchmod(fd, NewFileMode()) != 0 ? errno : 0;
  if (code == 0) code = WriteAll(fd, bytes);
  // Flushed to the disk before the rename, so a crash cannot leave the name
  // pointing at an empty file.
  if (code == 0 && fsync(fd) != 0) code = errno;
  if (close(fd) != 0 && code == 0) code = errno;
  if (code == 0 &&
      renameat(place.directory, temporary.c_str(), place.directory, place.name.c_str()) != 0) {
    code = errno;
  }
  if (code != 0) unlinkat(place.directory, temporary.c_str(), 0);
  return code;
}

int WriteStandardOutput(std::string_view bytes) {
  return WriteAll(STDOUT_FILENO, bytes);
}
