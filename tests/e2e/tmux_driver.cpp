#include "tests/e2e/tmux_driver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/e2e/child_process.h"

namespace {

std::atomic<int> serial{0};

// Runs a program with its standard output captured, bounded in time.
std::string Capture(const std::vector<std::string>& argv, int* status) {
  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) return "";
  LaunchSpec launch;
  launch.program = argv[0];
  launch.args.assign(argv.begin() + 1, argv.end());
  ChildProcess child = ChildProcess::Spawn(launch, -1, pipeFds[1], -1);
  close(pipeFds[1]);
  std::string out;
  const long long deadline = MonotonicMs() + 10000;
  for (;;) {
    pollfd p{pipeFds[0], POLLIN, 0};
    const long long left = deadline - MonotonicMs();
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
    char buffer[4096];
    const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<size_t>(n));
  }
  close(pipeFds[0]);
  const auto code = child.WaitExit(5000);
  if (status != nullptr) *status = code.value_or(-1);
  return out;
}

}  // namespace

TmuxDriver::TmuxDriver(int rows, int columns) : rows_(rows), columns_(columns) {
  socket_ = "fen-e2e-" + std::to_string(getpid()) + "-" + std::to_string(serial++);
  char pattern[] = "/tmp/fen-tmux-conf-XXXXXX";
  const int fd = mkstemp(pattern);
  config_ = pattern;
  // A server of its own settings: 256 colours, so the door's presenter has
  // its 16; no status bar, so the pane is the whole window; the pane kept
  // after its command ends, so the last screen and exit status stay.
  const std::string settings =
      "set -g default-terminal tmux-256color\n"
      "set -g remain-on-exit on\n"
      "set -g status off\n"
      "set -g escape-time 0\n";
  if (fd >= 0) {
    (void)!write(fd, settings.data(), settings.size());
    close(fd);
  }
}

TmuxDriver::~TmuxDriver() {
  if (started_) {
    // Processes in the pane get SIGHUP when the server goes; whatever
    // ignores that is killed by pid.
    const int pane = PanePid();
    Tmux({"kill-server"});
    if (pane > 0) kill(pane, SIGKILL);
    // The server's socket, which a killed server leaves behind.
    const char* base = std::getenv("TMUX_TMPDIR");
    const std::string socketPath = std::string(base != nullptr ? base : "/tmp") + "/tmux-" +
                                   std::to_string(getuid()) + "/" + socket_;
    unlink(socketPath.c_str());
  }
  unlink(config_.c_str());
}

std::string TmuxDriver::Tmux(const std::vector<std::string>& args, int* status) const {
  std::vector<std::string> argv = {"/usr/bin/tmux", "-L", socket_, "-f", config_};
  argv.insert(argv.end(), args.begin(), args.end());
  return Capture(argv, status);
}

bool TmuxDriver::Start(const std::vector<std::string>& argv, const std::string& workdir,
                       const std::vector<std::string>& env) {
  std::vector<std::string> args = {
      "new-session",         "-d", "-s",   "fen", "-x", std::to_string(columns_), "-y",
      std::to_string(rows_), "-c", workdir};
  for (const auto& e : env) {
    args.push_back("-e");
    args.push_back(e);
  }
  args.insert(args.end(), argv.begin(), argv.end());
  int status = -1;
  Tmux(args, &status);
  started_ = true;
  return status == 0;
}

namespace {

// Runs the program, then reports its exit code and the terminal's modes on
// one line (one line, so the program's last screen scrolls as little as
// possible), then waits to be killed with the server.
// Ctrl-C reaches the whole foreground group; the shell only notes it, so
// that it is still there to report when the program has ended.
constexpr const char* reportScript = R"(
trap 'interrupted=1' INT
"$@"
code=$?
flags=" $(stty -a | tr '\n' ' ') "
mode=cooked
case "$flags" in *" -icanon "*) mode=raw ;; esac
echo=echo
case "$flags" in *" -echo "*) echo=noecho ;; esac
printf '[exit %d %s %s]\n' "$code" "$mode" "$echo"
exec sleep 600
)";

}  // namespace

bool TmuxDriver::StartReporting(const std::vector<std::string>& argv, const std::string& workdir,
                                const std::vector<std::string>& env) {
  std::vector<std::string> wrapped = {"/bin/sh", "-c", reportScript, "fen-run"};
  wrapped.insert(wrapped.end(), argv.begin(), argv.end());
  return Start(wrapped, workdir, env);
}

std::optional<TmuxDriver::ExitReport> TmuxDriver::WaitForExitReport(int timeoutMs) const {
  const long long deadline = MonotonicMs() + timeoutMs;
  for (;;) {
    for (const auto& row : Rows()) {
      const auto at = row.find("[exit ");
      if (at == std::string::npos) continue;
      std::istringstream words(row.substr(at + 6));
      ExitReport report;
      std::string mode;
      std::string echo;
      if (words >> report.code >> mode >> echo) {
        report.cooked = mode == "cooked";
        report.echo = echo == "echo]";
        return report;
      }
    }
    if (MonotonicMs() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

int TmuxDriver::ProgramPid() const {
  const int shell = PanePid();
  if (shell <= 0) return -1;
  std::ifstream children("/proc/" + std::to_string(shell) + "/task/" + std::to_string(shell) +
                         "/children");
  int pid = -1;
  children >> pid;
  return pid;
}

void TmuxDriver::SendKeys(const std::vector<std::string>& keyNames) {
  std::vector<std::string> args = {"send-keys", "-t", "fen"};
  args.insert(args.end(), keyNames.begin(), keyNames.end());
  Tmux(args);
}

void TmuxDriver::Type(const std::string& text) {
  Tmux({"send-keys", "-t", "fen", "-l", text});
}

std::vector<std::string> TmuxDriver::Rows() const {
  const std::string text = Tmux({"capture-pane", "-p", "-t", "fen"});
  std::vector<std::string> rows;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) rows.push_back(line);
  rows.resize(static_cast<size_t>(rows_));
  return rows;
}

std::string TmuxDriver::Row(int y) const {
  const auto rows = Rows();
  return y >= 1 && y <= rows_ ? rows[static_cast<size_t>(y - 1)] : "";
}

void TmuxDriver::ReadInto(CallerScreen& screen) const {
  // capture-pane -e gives each row with its colour sequences, a row's
  // colours carried on from the row before; each row is placed with a
  // cursor move so that no line end scrolls the screen.
  const std::string text = Tmux({"capture-pane", "-p", "-e", "-N", "-t", "fen"});
  std::istringstream in(text);
  std::string line;
  std::string feed = "\x1b[0m\x1b[2J";
  for (int y = 1; y <= rows_ && std::getline(in, line); ++y) {
    feed += "\x1b[" + std::to_string(y) + ";1H" + line;
  }
  screen.FeedUtf8(feed);
}

bool TmuxDriver::HasText(const std::string& text) const {
  for (const auto& row : Rows()) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

bool TmuxDriver::HasTextSinceStart(const std::string& text) const {
  // -S - starts the capture at the first line of the history.
  return Tmux({"capture-pane", "-p", "-S", "-", "-t", "fen"}).find(text) != std::string::npos;
}

bool TmuxDriver::WaitForText(const std::string& text, int timeoutMs) const {
  const long long deadline = MonotonicMs() + timeoutMs;
  for (;;) {
    if (HasText(text)) return true;
    if (MonotonicMs() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

std::string TmuxDriver::ScreenText() const {
  std::string text;
  int y = 1;
  for (const auto& row : Rows()) {
    if (y < 10) text += ' ';
    text += std::to_string(y);
    text += '|';
    text += row;
    text += '\n';
    ++y;
  }
  return text;
}

std::string TmuxDriver::Format(const std::string& format) const {
  std::string out = Tmux({"display-message", "-p", "-t", "fen", format});
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

int TmuxDriver::PanePid() const {
  const std::string pid = Format("#{pane_pid}");
  try {
    return pid.empty() ? -1 : std::stoi(pid);
  } catch (...) {
    return -1;
  }
}
