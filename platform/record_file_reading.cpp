#include "platform/record_file_reading.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

int RecordFileOpenForReading(RecordFile& file, std::string_view path) {
  // O_NONBLOCK: opening a FIFO would otherwise wait for a writer. It changes
  // nothing for a regular file.
  file.fd = open(FindFile(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (file.fd < 0) return errno;
  struct stat status {};
  const int code = fstat(file.fd, &status) != 0 ? errno
                   : S_ISREG(status.st_mode)    ? 0
                                                : notARegularFile;
  // The open has failed already; what closing says adds nothing to that.
  if (code != 0) (void)RecordFileClose(file);
  return code;
}

int RecordFileLockShared(RecordFile& file) {
  struct flock lock {};
  lock.l_type = F_RDLCK;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // the whole file, however long it grows
  while (fcntl(file.fd, F_SETLKW, &lock) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}
