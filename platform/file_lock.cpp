#include "platform/file_lock.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

int LockFile(FileLock& lock, std::string_view path) {
  const int fd = OpenRegularFile(path, O_RDWR | O_CREAT, 0666);
  if (fd < 0) return errno;
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  whole.l_start = 0;
  whole.l_len = 0;
  while (fcntl(fd, F_SETLKW, &whole) != 0) {
    if (errno == EINTR) continue;
    const int code = errno;
    close(fd);
    return code;
  }
  lock.fd = fd;
  return 0;
}

void UnlockFile(FileLock& lock) {
  // Closing the descriptor releases the lock.
  if (lock.fd >= 0) close(lock.fd);
  lock.fd = -1;
}
