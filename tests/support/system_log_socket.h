// A datagram socket standing in for /dev/log: bound at a path of the test's,
// it receives the lines the door sends to the system log, one datagram each.
// A whole-program test puts it at /dev/log in a mount namespace; a unit test
// points the door at it (CaughtSystemLog).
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

// A unit test's system log: a SystemLogSocket at path that the door's lines
// go to instead of /dev/log while it exists.
class CaughtSystemLog : public SystemLogSocket {
 public:
  explicit CaughtSystemLog(const std::string& path);
  ~CaughtSystemLog();

 private:
  std::string before_;  // where the lines went before
};

// Where a unit test's lines go when it catches none: a path with no socket,
// so that tests never write to the machine's own system log.
inline constexpr const char* mutedSystemLog = "/nonexistent/thefen-tests/log";

// What follows the datagram's "<11>Mmm dd hh:mm:ss " head.
std::string AfterSystemLogStamp(const std::string& datagram);
