#include "platform/flow_file.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files.h"

namespace {

constexpr int retryMs = 100;

// Creates the busy flag: 0, or the error number (EBUSY after the wait).
int TakeBusyFlag(const std::string& busy, int waitMs) {
  for (int waited = 0;; waited += retryMs) {
    const int fd = open(busy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
      close(fd);
      return 0;
    }
    if (errno == EINTR) continue;
    if (errno != EEXIST) return errno;
    if (waited >= waitMs) return EBUSY;
    poll(nullptr, 0, retryMs);
  }
}

int AppendLine(std::string_view flowPath, std::string_view line) {
  const int fd = OpenRegularFile(flowPath, O_WRONLY | O_APPEND | O_CREAT, 0644);
  if (fd < 0) return errno;
  // One write: the mailer sees the whole line or none of it.
  ssize_t written;
  do {
    written = write(fd, line.data(), line.size());
  } while (written < 0 && errno == EINTR);
  int code = written < 0 ? errno : 0;
  if (code == 0 && static_cast<std::size_t>(written) != line.size()) code = EIO;
  if (close(fd) != 0 && code == 0) code = errno;
  return code;
}

}  // namespace

int AppendUnderBusyFlag(std::string_view flowPath, std::string_view busyPath, std::string_view line,
                        int waitMs) {
  const std::string busy(busyPath);
  if (const int code = TakeBusyFlag(busy, waitMs); code != 0) return code;
  const int code = AppendLine(flowPath, line);
  unlink(busy.c_str());
  return code;
}
