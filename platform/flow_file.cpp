#include "platform/flow_file.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/link_rule.h"
#include "platform/program_end.h"

namespace {

constexpr int retryMs = 100;

// One address's part of the queuing: its flag, its open flow file, and
// what is needed to put the flow file back.
struct Queuing {
  FilePlace busy;
  bool flagHeld = false;
  FilePlace flow;
  int flowFd = -1;
  bool flowMade = false;  // the flow file did not exist before
  off_t oldLength = 0;
};

// Creates the busy flag: 0, or the error number (EBUSY after the wait,
// EINTR when a hang-up or a termination ended it).
int TakeBusyFlag(Queuing& queuing, const std::string& busyPath, int waitMs) {
  if (const int code = FindFilePlace(busyPath, queuing.busy); code != 0) return code;
  for (int waited = 0;; waited += retryMs) {
    const int fd = openat(queuing.busy.directory, queuing.busy.name.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      close(fd);
      queuing.flagHeld = true;
      return 0;
    }
    if (errno == EINTR) continue;
    if (errno != EEXIST) return errno;
    if (EndingSignalled()) return EINTR;
    if (waited >= waitMs) return EBUSY;
    poll(nullptr, 0, retryMs);
  }
}

// Opens the flow file for appending, creating it when missing, and notes
// its length: 0 or the error number.
int OpenFlowFile(Queuing& queuing, const std::string& flowPath) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (const int code = FindFilePlace(flowPath, queuing.flow); code != 0) return code;
    queuing.flowFd = OpenRegularFileIn(queuing.flow, O_WRONLY | O_APPEND);
    if (queuing.flowFd < 0 && errno == ENOENT) {
      // Created where the name (or a link of the sysop's) leads.
      queuing.flowFd =
          OpenRegularFileIn(queuing.flow, O_WRONLY | O_APPEND | O_CREAT | O_EXCL, 0644);
      queuing.flowMade = queuing.flowFd >= 0;
      // Made by someone else meanwhile: opened afresh.
      if (queuing.flowFd < 0 && errno == EEXIST) continue;
    }
    if (queuing.flowFd < 0) return errno;
    struct stat status {};
    if (fstat(queuing.flowFd, &status) != 0) return errno;
    queuing.oldLength = status.st_size;
    return 0;
  }
  return EEXIST;
}

// One write: the mailer sees the whole line or none of it.
int AppendLine(const Queuing& queuing, std::string_view line) {
  ssize_t written;
  do {
    written = write(queuing.flowFd, line.data(), line.size());
  } while (written < 0 && errno == EINTR);
  if (written < 0) return errno;
  return static_cast<std::size_t>(written) == line.size() ? 0 : EIO;
}

// The flow file as it was before this call (while its flag is still held).
void PutBack(Queuing& queuing) {
  if (queuing.flowFd < 0) return;
  if (queuing.flowMade) {
    unlinkat(queuing.flow.directory, queuing.flow.name.c_str(), 0);
  } else {
    (void)ftruncate(queuing.flowFd, queuing.oldLength);
  }
}

// Closes the flow files and removes the flags: 0, or the first close's
// error number.
int Finish(std::vector<Queuing>& queuings) {
  int code = 0;
  for (Queuing& queuing : queuings) {
    if (queuing.flowFd >= 0 && close(queuing.flowFd) != 0 && code == 0) code = errno;
    queuing.flowFd = -1;
    if (queuing.flagHeld) unlinkat(queuing.busy.directory, queuing.busy.name.c_str(), 0);
    queuing.flagHeld = false;
  }
  return code;
}

}  // namespace

int AppendAllUnderBusyFlags(const std::vector<FlowFileLine>& lines, int waitMs,
                            std::size_t& failed) {
  std::vector<Queuing> queuings(lines.size());
  // Gives up: every flow file put back, every flag removed.
  // Put back newest first: two lines for one flow file are cut back in turn.
  auto fail = [&](std::size_t index, int code) {
    for (auto queuing = queuings.rbegin(); queuing != queuings.rend(); ++queuing) PutBack(*queuing);
    (void)Finish(queuings);
    failed = index;
    return code;
  };
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // One flag for two lines to the same address: held once.
    bool heldAlready = false;
    for (std::size_t j = 0; j < i; ++j) heldAlready |= lines[j].busyPath == lines[i].busyPath;
    if (heldAlready) continue;
    if (const int code = TakeBusyFlag(queuings[i], lines[i].busyPath, waitMs); code != 0) {
      return fail(i, code);
    }
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (const int code = OpenFlowFile(queuings[i], lines[i].flowPath); code != 0) {
      return fail(i, code);
    }
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (const int code = AppendLine(queuings[i], lines[i].line); code != 0) return fail(i, code);
  }
  // Every line is in. A close that fails now cannot take its line back.
  const int code = Finish(queuings);
  if (code != 0) failed = 0;
  return code;
}

int AppendUnderBusyFlag(std::string_view flowPath, std::string_view busyPath, std::string_view line,
                        int waitMs) {
  std::size_t failed = 0;
  return AppendAllUnderBusyFlags(
      {{std::string(flowPath), std::string(busyPath), std::string(line)}}, waitMs, failed);
}
