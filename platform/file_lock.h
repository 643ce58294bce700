// An exclusive lock for a stretch of work that several processes may start
// at once (two imports from cron, an import and an export): a POSIX lock on
// a lock file of its own, created when missing, so that the files the work
// replaces by renaming can be read without any lock.
#pragma once

#include <string_view>

struct FileLock {
  int fd = -1;
};

// Opens (creating when missing) the regular file at path and waits for its
// exclusive lock: 0, or the error number with nothing held.
int LockFile(FileLock& lock, std::string_view path);
// Releases the lock and closes the file; nothing when none is held.
void UnlockFile(FileLock& lock);
