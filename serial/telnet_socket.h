// TelnetSocket: the caller on a telnet connection, either a connected socket
// the BBS handed down by descriptor number (DOOR32.SYS comm type 2) or one
// the door makes itself to HOST:PORT (connect-back). Output doubles 0xFF;
// input has the client's telnet commands taken out and its CR LF and CR NUL
// made a lone CR. The carrier is lost when the peer closes the connection.
#pragma once

#include <cstdint>
#include <string>

#include "serial/descriptor_line.h"
#include "serial/telnet_input.h"

class TelnetSocket : public DescriptorLine {
 public:
  // An inherited connected socket.
  explicit TelnetSocket(int fd);
  // A connection to be made at Open to "HOST:PORT" (an IPv6 host in
  // brackets: "[::1]:2323").
  explicit TelnetSocket(std::string hostAndPort);
  ~TelnetSocket() override;

  // The port number does not matter: the line is the connection.
  bool Open(int port) override;
  // A connection has no rate of its own to set.
  void SetSpeed(std::int32_t) override {}
  void SendByte(std::uint8_t byte) override;
  void Close() override;
  std::string Identity() const override;

 protected:
  std::size_t TakeInput(const std::uint8_t* in, std::size_t size, std::uint8_t* out) override;

 private:
  int fd;
  std::string hostAndPort;  // empty for an inherited socket
  std::string peer;         // the peer's address, once open
  TelnetInput telnetInput;
};

// Splits "HOST:PORT" or "[HOST]:PORT"; false when either part is missing.
bool SplitHostAndPort(const std::string& hostAndPort, std::string& host, std::string& port);
// Connects to HOST:PORT (any address family, blocking); -1 when it cannot.
int ConnectTo(const std::string& hostAndPort);
// "127.0.0.1:40312", "[::1]:2323", or "local" for a socket of this machine
// without an address; empty when fd has no peer.
std::string PeerAddress(int fd);
