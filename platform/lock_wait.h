// Waiting for a POSIX record lock that another process holds, bounded and
// ended by the program's ending. The wait blocks in the system's own lock
// wait, so that a lock another node holds for a few milliseconds is granted
// the moment it is released, in the order the system gives; a timer signal
// of its own interrupts that wait every tickMs so that the bound, the
// ending signals and the watched line are looked at (fcntl's wait would
// otherwise start again after every signal and never end).
#pragma once

#include <span>

// How often a lock wait looks up.
constexpr int lockWaitTickMs = 50;

// Takes a lock of type (F_RDLCK, F_WRLCK) over the whole file open at fd,
// waiting for at most waitMs: 0 when granted; ETIMEDOUT when a lock of
// another process stayed in the way for the whole wait; EINTR when the
// program's ending cut the wait short; otherwise fcntl's error number
// (ENOLCK where the file system has no record locks). The ending is a
// hang-up or termination signal, a hang-up of one of watched (the caller's
// line), or the shutdown under way; it cuts what is left of the wait to
// endingMs, so that a lock held for a moment is still granted.
int WaitForWholeFileLock(int fd, short type, int waitMs, int endingMs,
                         std::span<const int> watched);
