#include "tests/e2e/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !exitCode_) Kill();
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), exitCode_(other.exitCode_) {
  other.pid_ = -1;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
  if (this != &other) {
    if (pid_ > 0 && !exitCode_) Kill();
    pid_ = other.pid_;
    exitCode_ = other.exitCode_;
    other.pid_ = -1;
  }
  return *this;
}

ChildProcess ChildProcess::Spawn(const LaunchSpec& launch, int stdinFd, int stdoutFd, int stderrFd,
                                 const std::vector<int>& keep) {
  const ExecImage image(launch);
  const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    const int fds[3] = {stdinFd, stdoutFd, stderrFd};
    for (int i = 0; i < 3; ++i) dup2(fds[i] >= 0 ? fds[i] : devNull, i);
    for (int fd : keep) fcntl(fd, F_SETFD, 0);
    image.Exec();
  }
  if (devNull >= 0) close(devNull);
  if (pid > 0) setpgid(pid, pid);  // both sides, so a signal sent at once finds the group
  return ChildProcess(pid);
}

std::optional<int> ChildProcess::WaitExit(int timeoutMs) {
  if (exitCode_ || pid_ <= 0) return exitCode_;
  const long long deadline = MonotonicMs() + timeoutMs;
  for (;;) {
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      return exitCode_;
    }
    if (done < 0) {
      exitCode_ = -1;
      return exitCode_;
    }
    if (MonotonicMs() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}

bool ChildProcess::Running() {
  return pid_ > 0 && !WaitExit(0);
}

void ChildProcess::Signal(int signal) const {
  if (pid_ <= 0 || exitCode_) return;
  if (kill(-pid_, signal) != 0) kill(pid_, signal);
}

void ChildProcess::Kill() {
  if (pid_ <= 0 || exitCode_) return;
  kill(-pid_, SIGKILL);
  kill(pid_, SIGKILL);
  // SIGKILL cannot be caught, so this wait ends.
  WaitExit(10000);
}

namespace {

// A file of /proc read whole; empty when the process is gone meanwhile (a
// read then fails with ESRCH, which a stream would throw for).
std::string ProcFile(const std::filesystem::path& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return "";
  std::string text;
  char buffer[4096];
  for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
    text.append(buffer, static_cast<std::size_t>(got));
  }
  close(fd);
  return text;
}

}  // namespace

std::vector<pid_t> ProcessesUnder(const std::string& dir) {
  std::vector<pid_t> found;
  if (dir.empty()) return found;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
    const pid_t pid = std::stoi(name);
    if (pid == getpid()) continue;
    std::error_code ignored;
    const std::string cwd = std::filesystem::read_symlink(entry.path() / "cwd", ignored).string();
    const std::string cmdline = ProcFile(entry.path() / "cmdline");
    // A zombie has an empty command line and no working directory: it is
    // gone already and waits only for its parent.
    const bool inside = cwd == dir || cwd.rfind(dir + "/", 0) == 0;
    if (inside || cmdline.find(dir) != std::string::npos) found.push_back(pid);
  }
  return found;
}

void KillProcessesUnder(const std::string& dir) {
  for (pid_t pid : ProcessesUnder(dir)) kill(pid, SIGKILL);
}

bool EndsWithin(pid_t pid, int timeoutMs) {
  const long long deadline = MonotonicMs() + timeoutMs;
  for (;;) {
    const std::string text = ProcFile("/proc/" + std::to_string(pid) + "/stat");
    // The state follows the command name in parentheses.
    const auto close = text.rfind(')');
    if (close == std::string::npos || text.compare(close + 1, 3, " Z ") == 0 ||
        text.compare(close + 1, 3, " X ") == 0) {
      return true;
    }
    if (MonotonicMs() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

long long MonotonicMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

long long CpuNanoseconds(pid_t pid) {
  // Read with read(2): a process in the middle of exiting answers ESRCH for
  // a moment, which a stream turns into a failure. Once it is a zombie the
  // figure is final and readable again, so a failed read is tried again.
  const std::string path = "/proc/" + std::to_string(pid) + "/schedstat";
  for (int attempt = 0; attempt < 20; ++attempt) {
    if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    char text[128] = {};
    const ssize_t got = read(fd, text, sizeof text - 1);
    close(fd);
    if (got <= 0) continue;
    char* end = nullptr;
    const long long onCpu = std::strtoll(text, &end, 10);
    if (end != text) return onCpu;
  }
  return -1;
}

long long EndingCpuBoundNs() {
#ifdef FEN_SANITIZED_DOOR
  return 40'000'000LL;
#else
  return 10'000'000LL;
#endif
}
