// The built door run as a caller meets it: thefen on a pty of its own (its
// controlling terminal and standard input and output), in a given working
// directory with given arguments, environment and window size; its output
// read into a CallerScreen through the CallerEnd. Also the paths of the
// build and the source tree, the caller's keys and loopback sockets.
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

// The built door to start: FenBinary() in workdir with args.
LaunchSpec DoorLaunch(const std::string& workdir, std::vector<std::string> args = {});

// A program on a pty of its own, rows x 80 (utf8: the caller's screen reads
// UTF-8), as a BBS that runs doors on a pty starts it: the pty is its
// controlling terminal and its standard input, output and error.
class PtyDoor : public CallerEnd {
 public:
  explicit PtyDoor(const LaunchSpec& launch, int rows = 25, bool utf8 = false);

  ChildProcess& Process() { return process_; }
  std::optional<int> WaitExit(int timeoutMs) { return process_.WaitExit(timeoutMs); }

 private:
  ChildProcess process_;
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
