#include "tests/e2e/harness.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <utmp.h>

#include <stdexcept>
#include <utility>

#include "tests/support/pty.h"

std::string FenBinary() {
  return FEN_BINARY;
}
std::string FenSourceDir() {
  return FEN_SOURCE_DIR;
}

LaunchSpec DoorLaunch(const std::string& workdir, std::vector<std::string> args) {
  LaunchSpec launch;
  launch.program = FenBinary();
  launch.args = std::move(args);
  launch.workdir = workdir;
  return launch;
}

PtyDoor::PtyDoor(const LaunchSpec& launch, int rows, bool utf8) : CallerEnd(-1, rows, utf8) {
  const ExecImage image(launch);
  TestPty pty(rows, 80);
  if (!pty.Open()) throw std::runtime_error("no pty");
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // A session of its own with the pty as its controlling terminal and
    // standard input, output and error, as a BBS that runs doors on a pty
    // starts them.
    if (login_tty(pty.slave) != 0) _exit(127);
    image.Exec();
  }
  Adopt(pty.TakeMaster());
  process_ = ChildProcess(pid);
}

int ListenLoopback(int& port) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 4) != 0) {
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  socklen_t length = sizeof address;
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return listener;
}

int AcceptWithin(int listener, int timeoutMs) {
  pollfd p{listener, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return -1;
  return accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

LoopbackPair MakeLoopbackPair() {
  int port = 0;
  const int listener = ListenLoopback(port);
  LoopbackPair pair;
  pair.caller = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (connect(pair.caller, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("cannot connect over loopback");
  }
  pair.door = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  close(listener);
  if (pair.door < 0) throw std::runtime_error("accept failed");
  return pair;
}
