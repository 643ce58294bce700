#include "tests/support/system_log_socket.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include "platform/system_log.h"

SystemLogSocket::SystemLogSocket(const std::string& path) {
  fd_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (fd_ < 0 || path.size() >= sizeof address.sun_path) return;
  std::memcpy(address.sun_path, path.data(), path.size());
  bound_ = bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

SystemLogSocket::~SystemLogSocket() {
  if (fd_ >= 0) close(fd_);
}

std::vector<std::string> SystemLogSocket::Lines() {
  std::vector<std::string> lines;
  char buffer[8192];
  for (ssize_t got; (got = recv(fd_, buffer, sizeof buffer, 0)) >= 0;) {
    lines.emplace_back(buffer, static_cast<std::size_t>(got));
  }
  return lines;
}

void SystemLogSocket::ShrinkQueue() {
  const int smallest = 1;
  setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &smallest, sizeof smallest);
}

CaughtSystemLog::CaughtSystemLog(const std::string& path)
    : SystemLogSocket(path), before_(SetSystemLogPathForTests(path)) {}

CaughtSystemLog::~CaughtSystemLog() {
  SetSystemLogPathForTests(before_);
}

std::string AfterSystemLogStamp(const std::string& datagram) {
  constexpr std::size_t stamp = 20;  // "<11>" and "Mmm dd hh:mm:ss "
  return datagram.size() > stamp ? datagram.substr(stamp) : "(short) " + datagram;
}
