// tools/bbs-sim run by a whole-program test: started on a free loopback port
// in a process group of its own, its listening port read from its standard
// error, its one line per finished call read from its standard output, and
// stopped (with every door it runs) at the end.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/child_process.h"

class BbsSim {
 public:
  // options: the simulator's own options, --port excepted. env: added to
  // the simulator's environment (and so to the doors').
  BbsSim(const std::vector<std::string>& options, const std::vector<std::string>& env = {});
  ~BbsSim();
  BbsSim(const BbsSim&) = delete;
  BbsSim& operator=(const BbsSim&) = delete;

  // 0 when the simulator did not start listening.
  int Port() const { return port_; }
  // The next "node N drop PATH exit CODE" line, or empty after timeoutMs.
  std::string NextCallLine(int timeoutMs = 10000);
  // What the simulator wrote on standard error so far.
  std::string Diagnostics();
  // SIGTERM, then the exit code (the simulator ends its doors first).
  std::optional<int> Stop(int timeoutMs = 10000);
  pid_t Pid() const { return process_.Pid(); }

 private:
  std::string ReadLine(int fd, std::string& buffer, int timeoutMs);
  ChildProcess process_;
  int out_ = -1;
  int err_ = -1;
  int port_ = 0;
  std::string outBuffer_;
  std::string errBuffer_;
  std::string diagnostics_;
};

// The simulator's script in the source tree.
std::string BbsSimScript();
std::string FenNodeScript();

// A simulator whose callers are Ada Heron with a DOOR.SYS, their node
// folders under doorDir/bbs, running the door built in doorDir through
// fen-node; extra: more of the simulator's options.
std::unique_ptr<BbsSim> StartDoorSysSim(const std::string& doorDir,
                                        const std::vector<std::string>& extra);
