#include "tests/support/pty.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

TestPty::TestPty(int rows, int columns) {
  master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return;
  const char* name = grantpt(master) == 0 && unlockpt(master) == 0 ? ptsname(master) : nullptr;
  if (name == nullptr) {
    CloseMaster();
    return;
  }
  slavePath = name;
  slave = open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master, TIOCSWINSZ, &size);
}

TestPty::~TestPty() {
  CloseSlave();
  CloseMaster();
}

void TestPty::CloseMaster() {
  if (master >= 0) close(master);
  master = -1;
}

void TestPty::CloseSlave() {
  if (slave >= 0) close(slave);
  slave = -1;
}

int TestPty::TakeMaster() {
  const int taken = master;
  master = -1;
  return taken;
}

std::string TestPty::NewOutput(int firstWaitMs, int quietMs) const {
  std::string output;
  char buffer[4096];
  pollfd p{master, POLLIN, 0};
  for (int wait = firstWaitMs; poll(&p, 1, wait) > 0; wait = quietMs) {
    const ssize_t got = read(master, buffer, sizeof buffer);
    if (got <= 0) break;
    output.append(buffer, static_cast<std::size_t>(got));
  }
  return output;
}
