// The built door run as a caller meets it: thefen on a pty of its own
// (forkpty, so the pty is its controlling terminal and standard input and
// output), in a given working directory with given arguments, environment and
// window size; its output read into a CallerScreen through the CallerEnd.
// Also the paths of the build and the source tree, and the caller's keys.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/e2e/caller_end.h"
#include "tests/e2e/child_process.h"

// The built thefen and the source tree.
std::string FenBinary();
std::string FenSourceDir();

// Keys as a caller's ANSI terminal sends them.
namespace keys {
inline constexpr const char* left = "\x1b[D";
inline constexpr const char* right = "\x1b[C";
}  // namespace keys

struct DoorRun {
  std::string workdir;
  std::vector<std::string> args;
  std::vector<std::string> env;  // NAME=value added to the environment
  int rows = 25;
  bool utf8 = false;         // the caller's screen reads UTF-8
  std::vector<int> keepFds;  // descriptors the door inherits at their numbers
};

class PtyDoor : public CallerEnd {
 public:
  // Starts FenBinary() with run's arguments.
  explicit PtyDoor(const DoorRun& run);
  // Starts any program on a pty (the simulator's stand-in door, a shell).
  PtyDoor(const LaunchSpec& launch, int rows, bool utf8);

  ChildProcess& Process() { return process_; }
  std::optional<int> WaitExit(int timeoutMs) { return process_.WaitExit(timeoutMs); }

 private:
  ChildProcess process_;
};

// A pty pair held by the test: the master is the caller's end, the slave's
// path goes into the door's configuration (COMDEVICE). The slave stays open
// here too, so that the master reads nothing but the door's bytes and does
// not see a hang-up before the door has opened the device.
struct PtyLine {
  PtyLine();
  ~PtyLine();
  int master = -1;  // handed to a CallerEnd, which then owns it
  int slave = -1;
  std::string slavePath;
};

// A connected TCP pair over 127.0.0.1: the caller's end and the door's end.
struct LoopbackPair {
  int caller = -1;
  int door = -1;
};
LoopbackPair MakeLoopbackPair();
// A listening socket on 127.0.0.1 at a free port.
int ListenLoopback(int& port);
// The next connection on a listening socket within timeoutMs (-1: none).
int AcceptWithin(int listener, int timeoutMs);
