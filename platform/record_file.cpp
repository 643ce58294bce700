#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/file_faults.h"
#include "platform/files.h"
#include "platform/link_rule.h"
#include "platform/lock_wait.h"

// Record offsets and file sizes need 64 bits on every host; a 32-bit one
// gets them with _FILE_OFFSET_BITS=64, which the build sets.
static_assert(sizeof(off_t) >= 8, "off_t must have 64 bits (_FILE_OFFSET_BITS=64)");

namespace {

constexpr int recordEndsEarly = 100;
constexpr int recordNotWrittenWhole = 101;

// The whole file, to its end however long it grows.
struct flock WholeFile(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  return lock;
}

ssize_t WriteAt(RecordFile& file, std::int64_t offset, const void* buffer, std::size_t n) {
  ssize_t written;
  do {
    written = pwrite(file.fd, buffer, n, static_cast<off_t>(offset));
  } while (written < 0 && errno == EINTR);
  return written;
}

}  // namespace

bool RecordFileOpen(RecordFile& file, std::string_view path) {
  file.fd = OpenOwnFile(FindFile(path), O_RDWR);
  file.openError = file.fd >= 0 ? 0 : errno;
  return file.fd >= 0;
}

bool RecordFileCreate(RecordFile& file, std::string_view path) {
  file.fd = OpenOwnFile(path, O_RDWR | O_CREAT, 0666);
  file.openError = file.fd >= 0 ? 0 : errno;
  return file.fd >= 0;
}

int RecordFileLock(RecordFile& file, int waitMs, std::span<const int> watched) {
  return WaitForWholeFileLock(file.fd, F_WRLCK, waitMs, lockWaitWhileEndingMs, watched);
}

int RecordFileLockShared(RecordFile& file, int waitMs, std::span<const int> watched) {
  return WaitForWholeFileLock(file.fd, F_RDLCK, waitMs, lockWaitWhileEndingMs, watched);
}

int RecordFileUnlock(RecordFile& file) {
  // An unlock never waits.
  struct flock lock = WholeFile(F_UNLCK);
  while (fcntl(file.fd, F_SETLK, &lock) != 0) {
    if (errno != EINTR) return errno;
  }
  return 0;
}

int RecordFileSize(RecordFile& file, std::int64_t& bytes) {
  struct stat status {};
  if (fstat(file.fd, &status) != 0) return errno;
  bytes = static_cast<std::int64_t>(status.st_size);
  return 0;
}

int RecordFileRead(RecordFile& file, std::int64_t offset, void* buffer, std::size_t n) {
  ssize_t got;
  do {
    got = pread(file.fd, buffer, n, static_cast<off_t>(offset));
  } while (got < 0 && errno == EINTR);
  if (got < 0) return errno;
  return static_cast<std::size_t>(got) == n ? 0 : recordEndsEarly;
}

int RecordFileWrite(RecordFile& file, std::int64_t offset, const void* buffer, std::size_t n) {
  // One write, so that another node never sees half a record.
  const ssize_t written = WriteAt(file, offset, buffer, n);
  if (written < 0) return errno;
  const auto done = static_cast<std::size_t>(written);
  if (done == n) return 0;
  // A write that stops short gives no reason; writing the rest does, when
  // the disk or the file's size limit is full.
  const ssize_t rest =
      WriteAt(file, offset + written, static_cast<const char*>(buffer) + done, n - done);
  if (rest < 0 && IsLackOfSpace(errno)) return errno;
  if (rest >= 0 && static_cast<std::size_t>(rest) == n - done) return 0;
  return recordNotWrittenWhole;
}

int RecordFileTruncate(RecordFile& file, std::int64_t bytes) {
  int result;
  do {
    result = ftruncate(file.fd, static_cast<off_t>(bytes));
  } while (result != 0 && errno == EINTR);
  return result == 0 ? 0 : errno;
}

int RecordFileClose(RecordFile& file) {
  const int fd = file.fd;
  file.fd = -1;
  if (close(fd) != 0) return errno;
  return 0;
}

std::string RecordFaultText(int code) {
  if (code == recordEndsEarly) return "a record ends before its last byte";
  if (code == recordNotWrittenWhole) return "a record was not written whole";
  return ErrorText(code);
}
