// A program started by a whole-program test, in a process group of its own
// (or a session of its own on a pty), so that one signal reaches it and all
// it started. Every wait is bounded; the destructor kills the group and reaps
// the child, so a failing test never leaves a process behind.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/support/launch.h"

class ChildProcess {
 public:
  ChildProcess() = default;
  explicit ChildProcess(pid_t pid) : pid_(pid) {}
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ChildProcess(ChildProcess&& other) noexcept;
  ChildProcess& operator=(ChildProcess&& other) noexcept;

  // Starts launch in a new process group. stdio[i] becomes descriptor i (-1:
  // /dev/null); keep lists descriptors the child inherits at their numbers.
  static ChildProcess Spawn(const LaunchSpec& launch, int stdinFd = -1, int stdoutFd = -1,
                            int stderrFd = -1, const std::vector<int>& keep = {});

  pid_t Pid() const { return pid_; }
  bool Started() const { return pid_ > 0; }
  // The exit code once the child has ended within timeoutMs (128 + signal
  // number when a signal ended it); nothing when it still runs.
  std::optional<int> WaitExit(int timeoutMs);
  bool Running();
  // A signal to the child's process group.
  void Signal(int signal) const;
  // SIGKILL to the group, then reaps the child.
  void Kill();

 private:
  pid_t pid_ = -1;
  std::optional<int> exitCode_;
};

// Processes of this machine whose working directory or command line lies
// inside dir (what a test started there and its children).
std::vector<pid_t> ProcessesUnder(const std::string& dir);
// Kills them (used in teardown so a faulty door never outlives its test).
void KillProcessesUnder(const std::string& dir);
// True once pid has ended (gone, or a zombie waiting for its parent) within
// timeoutMs.
bool EndsWithin(pid_t pid, int timeoutMs);
// Milliseconds on a monotonic clock.
long long MonotonicMs();
// Processor time a process has used, in nanoseconds: the first figure of
// /proc/PID/schedstat (the door has one thread), exact where the tick counts
// of /proc/PID/stat are 10 ms apart and a tick is charged to whichever
// process runs when it falls. A zombie keeps it until it is reaped; -1 when
// it cannot be read.
long long CpuNanoseconds(pid_t pid);
// What a door may spend in the last second of an ending: 10 ms, 1 % of a
// core, for the door as sysops build it. A door built with the sanitizers
// also checks its heap for leaks as it exits, which alone costs about that
// much, so it is allowed 40 ms: a loop that polls a hung-up descriptor still
// shows as hundreds.
long long EndingCpuBoundNs();
