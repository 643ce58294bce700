// An exclusive lock for a stretch of work that several processes may start
// at once (two imports from cron, an import and an export): a POSIX lock on
// a lock file of its own, created when missing, so that the files the work
// replaces by renaming can be read without any lock.
#pragma once

#include <string_view>

#include "platform/record_file.h"

struct FileLock {
  int fd = -1;
};

// Opens (creating when missing; a link only by the link rule of
// link_rule.h) the regular file at path and waits for its exclusive lock as
// RecordFileLock does, for at most waitMs: 0, or the error number with
// nothing held (ETIMEDOUT: another process held it all along; EINTR: the
// program's ending cut the wait short).
int LockFile(FileLock& lock, std::string_view path, int waitMs = lockWaitMs);
// Releases the lock and closes the file; nothing when none is held.
void UnlockFile(FileLock& lock);
