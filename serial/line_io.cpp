#include "serial/line_io.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Runs one read or write on a descriptor that is not a socket with
// O_NONBLOCK set, and puts its flags back afterwards.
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
  struct stat status {};
  line.socket = fd >= 0 && fstat(fd, &status) == 0 && S_ISSOCK(status.st_mode);
  return line;
}

LineRead ReadWaiting(LineFd line, std::uint8_t* buffer, std::size_t size) {
  LineRead result;
  if (line.fd < 0) {
    result.ended = true;
    return result;
  }
  pollfd waiting{line.fd, POLLIN | POLLRDHUP, 0};
  if (poll(&waiting, 1, 0) <= 0) return result;  // nothing yet (or interrupted)
  // Did the line go away? A hang-up with bytes still waiting is read first;
  // the end shows on a later read.
  if ((waiting.revents & (POLLERR | POLLNVAL)) != 0) {
    result.ended = true;
    return result;
  }
  if ((waiting.revents & POLLIN) == 0) {
    result.ended = (waiting.revents & (POLLHUP | POLLRDHUP)) != 0;
    return result;
  }
  if (size == 0) return result;
  const long n = line.socket ? static_cast<long>(recv(line.fd, buffer, size, MSG_DONTWAIT))
                             : WithoutBlocking(line.fd, [&] {
                                 return static_cast<long>(read(line.fd, buffer, size));
                               });
  if (n > 0) {
    result.count = static_cast<std::size_t>(n);
  } else if (n == 0) {
    // Readable, yet nothing came: end of input (a closed pipe or socket, a
    // hung-up terminal, an end-of-file key on a cooked one).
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
                     : WithoutBlocking(
                           line.fd, [&] { return static_cast<long>(write(line.fd, bytes, size)); });
  if (n >= 0) return n;
  return WouldBlock(errno) ? 0 : -1;
}

bool WaitWritable(LineFd line, int timeoutMs) {
  if (line.fd < 0) return false;
  pollfd waiting{line.fd, POLLOUT, 0};
  return poll(&waiting, 1, timeoutMs) > 0 && (waiting.revents & POLLOUT) != 0;
}
