#include "tests/e2e/harness.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

std::string FenBinary() {
  return FEN_BINARY;
}
std::string FenSourceDir() {
  return FEN_SOURCE_DIR;
}

namespace {

LaunchSpec DoorSpec(const DoorRun& run) {
  LaunchSpec launch;
  launch.program = FenBinary();
  launch.args = run.args;
  launch.workdir = run.workdir;
  launch.env = run.env;
  launch.keepFds = run.keepFds;
  return launch;
}

}  // namespace

PtyDoor::PtyDoor(const DoorRun& run) : PtyDoor(DoorSpec(run), run.rows, run.utf8) {}

PtyDoor::PtyDoor(const LaunchSpec& launch, int rows, bool utf8) : CallerEnd(-1, rows, utf8) {
  const ExecImage image(launch);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = 80;
  int master = -1;
  // forkpty makes the child a session leader with the pty as its
  // controlling terminal, as a BBS that runs doors on a pty does.
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) throw std::runtime_error("forkpty failed");
  if (pid == 0) image.Exec();
  fcntl(master, F_SETFD, FD_CLOEXEC);
  Adopt(master);
  process_ = ChildProcess(pid);
}

PtyLine::PtyLine() {
  master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    throw std::runtime_error("no pty");
  }
  slavePath = ptsname(master);
  slave = open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  ioctl(master, TIOCSWINSZ, &size);
}

PtyLine::~PtyLine() {
  if (slave >= 0) close(slave);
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
