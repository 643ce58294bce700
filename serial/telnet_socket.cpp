#include "serial/telnet_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <utility>

#include "serial/serial_port.h"

namespace {
constexpr std::uint8_t iac = 255;
}  // namespace

bool SplitHostAndPort(const std::string& hostAndPort, std::string& host, std::string& port) {
  const std::size_t colon = hostAndPort.rfind(':');
  if (colon == std::string::npos) return false;
  host = hostAndPort.substr(0, colon);
  port = hostAndPort.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  return !host.empty() && !port.empty();
}

int ConnectTo(const std::string& hostAndPort) {
  std::string host;
  std::string port;
  if (!SplitHostAndPort(hostAndPort, host, port)) return -1;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return -1;
  int fd = -1;
  // Each address in turn, as the resolver orders them.
  for (addrinfo* address = found; address != nullptr && fd < 0; address = address->ai_next) {
    fd = socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
    if (fd < 0) continue;
    if (connect(fd, address->ai_addr, address->ai_addrlen) != 0) {
      close(fd);
      fd = -1;
    }
  }
  freeaddrinfo(found);
  return fd;
}

std::string PeerAddress(int fd) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return "";
  char text[INET6_ADDRSTRLEN] = {};
  if (address.ss_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(&address);
    inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    std::string peer = text;
    peer += ':';
    peer += std::to_string(ntohs(v4->sin_port));
    return peer;
  }
  if (address.ss_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&address);
    inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    std::string peer = "[";
    peer += text;
    peer += "]:";
    peer += std::to_string(ntohs(v6->sin6_port));
    return peer;
  }
  return "local";
}

TelnetSocket::TelnetSocket(int fd) : fd(fd) {}

TelnetSocket::TelnetSocket(std::string hostAndPort) : fd(-1), hostAndPort(std::move(hostAndPort)) {}

TelnetSocket::~TelnetSocket() {
  Close();
}

bool TelnetSocket::Open(int) {
  if (Attached()) return true;
  if (!hostAndPort.empty()) fd = ConnectTo(hostAndPort);
  if (!IsConnectedSocket(fd)) return false;
  peer = PeerAddress(fd);
  telnetInput = TelnetInput{};
  AttachLine(fd, fd);
  return true;
}

void TelnetSocket::SendByte(std::uint8_t byte) {
  QueueWireByte(byte);
  if (byte == iac) QueueWireByte(iac);  // 0xFF as data goes as IAC IAC
}

std::size_t TelnetSocket::TakeInput(const std::uint8_t* in, std::size_t size, std::uint8_t* out) {
  return StripTelnet(telnetInput, in, size, out);
}

void TelnetSocket::Close() {
  if (!Attached()) return;
  WritePending();
  DetachLine();
  // Only this process's descriptor goes; the BBS keeps the connection.
  close(fd);
  fd = -1;
}

std::string TelnetSocket::Identity() const {
  const std::string address = !peer.empty() ? peer : fd >= 0 ? PeerAddress(fd) : "";
  if (address == "local") return "Telnet socket on this machine";
  if (!address.empty()) return "Telnet socket " + address;
  if (!hostAndPort.empty()) return "Telnet connection to " + hostAndPort;
  return "Telnet socket";
}
