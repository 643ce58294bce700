#include "platform/file_lock.h"

#include <unistd.h>

int LockFile(FileLock& lock, std::string_view path, int waitMs) {
  // A lock file is a record file of no records: created when missing and
  // locked whole.
  RecordFile file;
  if (!RecordFileCreate(file, path)) return file.openError;
  if (const int code = RecordFileLock(file, waitMs); code != 0) {
    // The lock has failed already; what closing says adds nothing to that.
    (void)RecordFileClose(file);
    return code;
  }
  lock.fd = file.fd;
  return 0;
}

void UnlockFile(FileLock& lock) {
  // Closing the descriptor releases the lock.
  if (lock.fd >= 0) close(lock.fd);
  lock.fd = -1;
}
