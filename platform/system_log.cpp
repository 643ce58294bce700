#include "platform/system_log.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

constexpr const char* defaultPath = "/dev/log";
constexpr const char* ident = "thefen";

std::string socketPath = defaultPath;

// A socket of the kind given, never blocking; -1 when none can be made.
int OpenSocket(int type) {
  return socket(AF_UNIX, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
}

bool AddressOf(sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  if (socketPath.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, socketPath.data(), socketPath.size());
  return true;
}

// A log daemon that listens on a stream socket takes each line ended by a
// NUL, as the C library sends it there.
void SendOnStream(const sockaddr_un& address, const std::string& datagram) {
  const int fd = OpenSocket(SOCK_STREAM);
  if (fd < 0) return;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    // What a full socket does not take is lost: the line is never waited for.
    (void)send(fd, datagram.c_str(), datagram.size() + 1, MSG_DONTWAIT | MSG_NOSIGNAL);
  }
  close(fd);
}

// The whole datagram for message at the present time.
std::string SystemLogDatagram(std::string_view message) {
  static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The stamp the C library writes ("%b %e %T"), spelt out so that no
  // locale changes it.
  char header[80];
  std::snprintf(header, sizeof header, "<%d>%s %2d %02d:%02d:%02d %s[%ld]: ", LOG_USER | LOG_ERR,
                months[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                ident, static_cast<long>(getpid()));
  std::string datagram = header;
  datagram += message;
  return datagram;
}

}  // namespace

void SystemLogError(std::string_view message) {
  // The line is said on the way out of a fault whose errno may still be read.
  const int savedErrno = errno;
  sockaddr_un address{};
  if (!AddressOf(address)) return;
  const std::string datagram = SystemLogDatagram(message);
  const int fd = OpenSocket(SOCK_DGRAM);
  if (fd < 0) {
    errno = savedErrno;
    return;
  }
  // No /dev/log (ENOENT), nobody reading it (ECONNREFUSED) or a full queue
  // (EAGAIN): the line is lost, which is no error of the door's.
  const ssize_t sent = sendto(fd, datagram.data(), datagram.size(), MSG_DONTWAIT | MSG_NOSIGNAL,
                              reinterpret_cast<const sockaddr*>(&address), sizeof address);
  const int sendError = errno;
  close(fd);
  if (sent < 0 && sendError == EPROTOTYPE) SendOnStream(address, datagram);
  errno = savedErrno;
}

std::string SetSystemLogPathForTests(std::string_view path) {
  std::string before = socketPath == defaultPath ? std::string() : socketPath;
  socketPath = path.empty() ? std::string(defaultPath) : std::string(path);
  return before;
}
