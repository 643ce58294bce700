/*
 * Runs a Python script as a child process with its standard output and standard error on two
 * separate pipes, and learns from the error text which port it listens on. The constructor blocks
 * until that port is known or no further line comes. Afterwards call lines come from one pipe and
 * diagnostics from the other, both through ReadLine, each with its own carry-over buffer. The
 * destructor stops the child before it closes the read ends.
 */
#include "tests/e2e/bbs_sim_driver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>

#include "tests/e2e/harness.h"

std::string BbsSimScript() {
  return FenSourceDir() + "/tools/bbs-sim";
}
std::string FenNodeScript() {
  return FenSourceDir() + "/tools/fen-node";
}

BbsSim::BbsSim(const std::vector<std::string>& options, const std::vector<std::string>& env) {
  int outPipe[2];
  int errPipe[2];
  if (pipe2(outPipe, O_CLOEXEC) != 0 || pipe2(errPipe, O_CLOEXEC) != 0) return;
  LaunchSpec launch;
  launch.program = "/usr/bin/env";
  launch.args = {"python3", BbsSimScript(), "--port", "0"};
  launch.args.insert(launch.args.end(), options.begin(), options.end());
  launch.env = env;
  launch.env.push_back("PYTHONDONTWRITEBYTECODE=1");
  process_ = ChildProcess::Spawn(launch, -1, outPipe[1], errPipe[1]);
  // The parent must drop its copies of the write ends, or the pipes would never reach end of file
  // when the child exits.
  close(outPipe[1]);
  close(errPipe[1]);
  out_ = outPipe[0];
  err_ = errPipe[0];
  const std::string marker = "listening on 127.0.0.1:";
  // Gives up after 20 lines or at the first empty result (timeout or end of file), which leaves
  // port_ at 0.
  for (int i = 0; i < 20; ++i) {
    const std::string line = ReadLine(err_, errBuffer_, 5000);
    if (line.empty()) break;
    diagnostics_ += line + "\n";
    const auto at = line.find(marker);
    if (at != std::string::npos) {
      port_ = std::stoi(line.substr(at + marker.size()));
      break;
    }
  }
}

BbsSim::~BbsSim() {
  Stop(10000);
  process_.Kill();
  if (out_ >= 0) close(out_);
  if (err_ >= 0) close(err_);
}

std::string BbsSim::ReadLine(int fd, std::string& buffer, int timeoutMs) {
  const long long deadline = MonotonicMs() + timeoutMs;
  for (;;) {
    // The buffer is searched before the clock is checked, so a timeout of 0 still returns a line
    // that was read earlier. An unfinished line stays in the buffer for the next call.
    const auto end = buffer.find('\n');
    if (end != std::string::npos) {
      std::string line = buffer.substr(0, end);
      buffer.erase(0, end + 1);
      return line;
    }
    const long long left = deadline - MonotonicMs();
    if (fd < 0 || left < 0) return "";
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) <= 0) return "";
    char chunk[4096];
    const ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) return "";
    buffer.append(chunk, static_cast<size_t>(n));
  }
}

std::string BbsSim::NextCallLine(int timeoutMs) {
  return ReadLine(out_, outBuffer_, timeoutMs);
}

std::string BbsSim::Diagnostics() {
  for (;;) {
    const std::string line = ReadLine(err_, errBuffer_, 0);
    if (line.empty()) break;
    diagnostics_ += line + "\n";
  }
  return diagnostics_;
}

std::optional<int> BbsSim::Stop(int timeoutMs) {
  if (!process_.Started()) return std::nullopt;
  if (process_.Running()) kill(process_.Pid(), SIGTERM);
  // Its standard error is drained meanwhile, so a full pipe never holds it up.
  const long long deadline = MonotonicMs() + timeoutMs;
  while (process_.Running() && MonotonicMs() < deadline) {
    Diagnostics();
    process_.WaitExit(20);
  }
  return process_.WaitExit(0);
}

std::unique_ptr<BbsSim> StartDoorSysSim(const std::string& doorDir,
                                        const std::vector<std::string>& extra) {
  const std::string nodes = doorDir + "/bbs";
  std::filesystem::create_directories(nodes);
  std::vector<std::string> options = {"--drop",    "doorsys", "--door-dir", doorDir,
                                      "--workdir", nodes,     "--user",     "Ada Heron"};
  options.insert(options.end(), extra.begin(), extra.end());
  // One environment serves every node, so @NODE@ is passed on literally here.
  return std::make_unique<BbsSim>(
      options, std::vector<std::string>{"FEN_DIR=" + doorDir, "FEN_BINARY=" + FenBinary(),
                                        "FEN_NODE_DIR=" + nodes + "/node@NODE@"});
}
