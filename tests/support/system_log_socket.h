// A datagram socket standing in for /dev/log: bound at a path of the test's,
// it receives the lines the door sends to the system log, one datagram each.
#pragma once

#include <string>
#include <vector>

class SystemLogSocket {
 public:
  // Binds at path (the door is pointed at it by the test, or finds it at
  // /dev/log in a mount namespace of its own).
  explicit SystemLogSocket(const std::string& path);
  ~SystemLogSocket();
  SystemLogSocket(const SystemLogSocket&) = delete;
  SystemLogSocket& operator=(const SystemLogSocket&) = delete;

  bool Bound() const { return bound_; }
  // The datagrams that arrived since the last call, without waiting.
  std::vector<std::string> Lines();
  // Stops taking lines in (the receive queue is then full after a few).
  void ShrinkQueue();

 private:
  int fd_ = -1;
  bool bound_ = false;
};

// What follows the datagram's "<11>Mmm dd hh:mm:ss " head.
std::string AfterSystemLogStamp(const std::string& datagram);
