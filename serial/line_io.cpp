#include "serial/line_io.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "platform/ending_mask.h"

namespace {

// Runs one read or write on a descriptor that is not a socket and not held
// non-blocking with O_NONBLOCK set, and puts its flags back afterwards.
template <typename Call>
long WithoutBlocking(int fd, Call call) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0) return call();
  if ((flags & O_NONBLOCK) != 0) return call();
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const long result = call();
  const int savedErrno = errno;
  fcntl(fd, F_SETFL, flags);
  errno = savedErrno;
  return result;
}

bool WouldBlock(int error) {
  return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

}  // namespace

LineFd DescribeLineFd(int fd) {
  LineFd line;
  line.fd = fd;
  if (fd < 0) return line;
  struct stat status {};
  line.socket = fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode);
  if (line.socket) return line;
  line.foundFlags = fcntl(fd, F_GETFL);
  line.nonBlocking = line.foundFlags >= 0 && (line.foundFlags & O_NONBLOCK) != 0;
  termios settings{};
  line.pollBeforeRead = tcgetattr(fd, &settings) == 0 && (settings.c_lflag & ICANON) == 0 &&
                        settings.c_cc[VMIN] == 0 && settings.c_cc[VTIME] == 0;
  return line;
}

void HoldNonBlocking(LineFd& line) {
  if (line.fd < 0 || line.socket || line.nonBlocking || line.foundFlags < 0) return;
  line.nonBlocking = fcntl(line.fd, F_SETFL, line.foundFlags | O_NONBLOCK) == 0;
}

void PutBackFlags(LineFd& line) {
  if (line.fd < 0 || line.socket || line.foundFlags < 0) return;
  if (line.nonBlocking && (line.foundFlags & O_NONBLOCK) == 0) {
    fcntl(line.fd, F_SETFL, line.foundFlags);
  }
  line.nonBlocking = (line.foundFlags & O_NONBLOCK) != 0;
}

LineRead ReadWaiting(LineFd line, std::uint8_t* buffer, std::size_t size) {
  LineRead result;
  if (line.fd < 0) {
    result.ended = true;
    return result;
  }
  if (line.pollBeforeRead || !(line.socket || line.nonBlocking)) {
    pollfd waiting{line.fd, POLLIN | POLLRDHUP, 0};
    if (poll(&waiting, 1, 0) <= 0) return result;  // nothing yet (or interrupted)
    // Did the line go away? A hang-up with bytes still waiting is read
    // first; the end shows on a later read.
    if ((waiting.revents & (POLLERR | POLLNVAL)) != 0) {
      result.ended = true;
      return result;
    }
    if ((waiting.revents & POLLIN) == 0) {
      result.ended = (waiting.revents & (POLLHUP | POLLRDHUP)) != 0;
      return result;
    }
  }
  if (size == 0) return result;
  // A read that finds nothing says EAGAIN; one that finds the end reads 0
  // bytes (a closed pipe or socket, a hung-up terminal, an end-of-file key on
  // a cooked one) or fails (EIO: a pty whose other side has closed).
  const long n = line.socket        ? static_cast<long>(recv(line.fd, buffer, size, MSG_DONTWAIT))
                 : line.nonBlocking ? static_cast<long>(read(line.fd, buffer, size))
                                    : WithoutBlocking(line.fd, [&] {
                                        return static_cast<long>(read(line.fd, buffer, size));
                                      });
  if (n > 0) {
    result.count = static_cast<std::size_t>(n);
  } else if (n == 0) {
    // Nothing came, and nothing was there to come: end of input.
    result.ended = true;
  } else {
    result.ended = !WouldBlock(errno);
  }
  return result;
}

bool LineHungUp(LineFd line) {
  if (line.fd < 0) return true;
  pollfd waiting{line.fd, POLLRDHUP, 0};
  if (poll(&waiting, 1, 0) <= 0) return false;
  return (waiting.revents & (POLLHUP | POLLRDHUP | POLLERR | POLLNVAL)) != 0;
}

bool WriteEndGone(LineFd line) {
  if (line.fd < 0) return true;
  // No event asked for: poll reports an error or a hang-up regardless.
  pollfd waiting{line.fd, 0, 0};
  if (poll(&waiting, 1, 0) <= 0) return false;
  return (waiting.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

long WriteNow(LineFd line, const std::uint8_t* bytes, std::size_t size) {
  if (line.fd < 0) return -1;
  if (size == 0) return 0;
  const long n = line.socket
                     ? static_cast<long>(send(line.fd, bytes, size, MSG_DONTWAIT | MSG_NOSIGNAL))
                 : line.nonBlocking ? static_cast<long>(write(line.fd, bytes, size))
                                    : WithoutBlocking(line.fd, [&] {
                                        return static_cast<long>(write(line.fd, bytes, size));
                                      });
  if (n >= 0) return n;
  return WouldBlock(errno) ? 0 : -1;
}

bool WaitWritable(LineFd line, int timeoutMs) {
  if (line.fd < 0) return false;
  pollfd waiting{line.fd, POLLOUT, 0};
  // A termination signalled meanwhile ends the wait, as it ends the others.
  return PollLettingEndingsIn(&waiting, 1, timeoutMs) > 0 && (waiting.revents & POLLOUT) != 0;
}
