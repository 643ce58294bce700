// Choosing the caller's line: each select operation makes its back end, owned
// here, the active line of the serial component; the test for a socket worth
// using as the caller's line.
#include <sys/socket.h>
#include <sys/stat.h>

#include <memory>

#include "serial/serial_device.h"
#include "serial/serial_port.h"
#include "serial/stdio_line.h"
#include "serial/telnet_socket.h"

namespace {

std::unique_ptr<SerialBackEnd> ownedLine;

SerialBackEnd& MakeActive(std::unique_ptr<SerialBackEnd> line) {
  // The line chosen before, if any, is released with its back end.
  SelectBackEnd(line.get());
  ownedLine = std::move(line);
  return *ownedLine;
}

}  // namespace

std::string SelectFossil() {
  return MakeActive(std::make_unique<StdioLine>(0, 1)).Identity();
}

std::string SelectDigiBoard(const std::string& devicePath) {
  return MakeActive(std::make_unique<SerialDevice>(devicePath, true)).Identity();
}

void SelectInternalUart(const std::string& devicePath) {
  MakeActive(std::make_unique<SerialDevice>(devicePath, false));
}

void SelectTelnetSocket(int fd) {
  MakeActive(std::make_unique<TelnetSocket>(fd));
}

void SelectConnectBack(const std::string& hostAndPort) {
  MakeActive(std::make_unique<TelnetSocket>(hostAndPort));
}

bool IsConnectedSocket(int fd) {
  if (fd < 0) return false;
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISSOCK(status.st_mode)) return false;
  sockaddr_storage peer{};
  socklen_t length = sizeof peer;
  return getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0;
}
