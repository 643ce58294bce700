// Choosing the caller's line: each select operation makes its back end, owned
// here, the active line of the serial component; the COMDEVICE paths; the
// test for a socket worth using as the caller's line.
#include <sys/socket.h>
#include <sys/stat.h>

#include <map>
#include <memory>

#include "platform/text_case.h"
#include "serial/serial_device.h"
#include "serial/serial_port.h"
#include "serial/stdio_line.h"
#include "serial/telnet_socket.h"

namespace {

std::unique_ptr<SerialBackEnd> ownedLine;
std::map<int, std::string> comDevices;

SerialBackEnd& MakeActive(std::unique_ptr<SerialBackEnd> line) {
  // The line chosen before, if any, is released with its back end.
  SelectBackEnd(line.get());
  ownedLine = std::move(line);
  return *ownedLine;
}

bool NamesBnu(std::string_view text) {
  return UpperCased(text).find("BNU") != std::string::npos;
}

}  // namespace

std::string SelectFossil() {
  const std::string identity = MakeActive(std::make_unique<StdioLine>(0, 1)).Identity();
  bnuDriver = NamesBnu(identity);
  return identity;
}

std::string SelectDigiBoard() {
  return MakeActive(std::make_unique<SerialDevice>(true)).Identity();
}

void SelectInternalUart() {
  MakeActive(std::make_unique<SerialDevice>(false));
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

void SetComDevice(int port, const std::string& path) {
  comDevices[port] = path;
}

std::string ComDevicePath(int port) {
  const auto set = comDevices.find(port);
  if (set != comDevices.end()) return set->second;
  if (port < 1) return "";
  return "/dev/ttyS" + std::to_string(port - 1);
}
