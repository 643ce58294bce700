// Real kernel lines for the back ends' tests: a pty pair (the shared
// TestPty), a pipe, a listening loopback socket, and reads that wait only a
// short, bounded time. Header-only; used by the serial tests alone.
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <string>
#include <string_view>

#include "serial/serial_back_end.h"
#include "tests/support/pty.h"

struct TestPipe {
  TestPipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) == 0) {
      readEnd = fds[0];
      writeEnd = fds[1];
    }
  }
  ~TestPipe() {
    CloseRead();
    CloseWrite();
  }
  TestPipe(const TestPipe&) = delete;
  TestPipe& operator=(const TestPipe&) = delete;
  void CloseRead() {
    if (readEnd >= 0) close(readEnd);
    readEnd = -1;
  }
  void CloseWrite() {
    if (writeEnd >= 0) close(writeEnd);
    writeEnd = -1;
  }
  int readEnd = -1;
  int writeEnd = -1;
};

// Reads until `want` bytes have come or the line is quiet for timeoutMs.
inline std::string ReadBytes(int fd, std::size_t want, int timeoutMs = 1000) {
  std::string got;
  while (got.size() < want) {
    pollfd waiting{fd, POLLIN, 0};
    if (poll(&waiting, 1, timeoutMs) <= 0) break;
    char buffer[4096];
    const std::size_t space = std::min(sizeof buffer, want - got.size());
    const ssize_t n = read(fd, buffer, space);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

inline bool WriteBytes(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A write to a closed pipe is a write error, as the door's own signal
// handling makes it.
inline void IgnoreBrokenPipes() {
  std::signal(SIGPIPE, SIG_IGN);
}

// A socket listening on a loopback address (family AF_INET or AF_INET6) at a
// port of the kernel's choosing; listenFd is -1 when the family is not
// available here.
struct TestListener {
  explicit TestListener(int family) {
    listenFd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd < 0) return;
    sockaddr_storage address{};
    socklen_t length = 0;
    if (family == AF_INET) {
      auto* v4 = reinterpret_cast<sockaddr_in*>(&address);
      v4->sin_family = AF_INET;
      v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      length = sizeof *v4;
    } else {
      auto* v6 = reinterpret_cast<sockaddr_in6*>(&address);
      v6->sin6_family = AF_INET6;
      v6->sin6_addr = in6addr_loopback;
      length = sizeof *v6;
    }
    if (bind(listenFd, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(listenFd, 4) != 0 ||
        getsockname(listenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      close(listenFd);
      listenFd = -1;
      return;
    }
    port = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&address)->sin_port
                                   : reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
  }
  ~TestListener() {
    if (listenFd >= 0) close(listenFd);
  }
  TestListener(const TestListener&) = delete;
  TestListener& operator=(const TestListener&) = delete;
  // The next connection, waiting a short time for it; -1 when none came.
  int Accept() {
    pollfd waiting{listenFd, POLLIN, 0};
    if (poll(&waiting, 1, 1000) <= 0) return -1;
    return accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
  }
  int listenFd = -1;
  int port = 0;
};

// What a back end has received, up to want bytes, waiting a short, bounded
// time for it.
inline std::string Received(SerialBackEnd& line, std::size_t want) {
  std::string in;
  for (int pass = 0; pass < 100 && in.size() < want; ++pass) {
    if (line.ByteWaiting()) {
      in += static_cast<char>(line.ReceiveByte());
    } else {
      pollfd waiting{line.InputFd(), POLLIN, 0};
      poll(&waiting, 1, 10);
    }
  }
  return in;
}

inline void Send(SerialBackEnd& line, const std::string& bytes) {
  for (char c : bytes) line.SendByte(static_cast<std::uint8_t>(c));
}
