/*
 * Sets up binkd nodes on loopback and judges them by exit codes and log text. WriteConfig has to
 * succeed before StartServer or Poll, since both hand Config() to binkd. The server is a
 * long-lived child kept in server_, while a poll is a separate child that lives within one call.
 * Both write to the same log, so Poll looks only at what was appended after it began. Failures
 * come back as false with the reason in why.
 */
#include "tests/e2e/binkd_node.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <thread>
#include <utility>

#include "tests/e2e/harness.h"

namespace {

// A file that cannot be opened gives an empty string. StartServer relies on this while the log
// does not exist yet.
std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The last lines of a text, for failure messages.
std::string Tail(const std::string& text, std::size_t bytes = 3000) {
  // Cuts by bytes, so the first line shown may be a partial one: of 5000 bytes, the last 3000
  // follow the dots.
  return text.size() <= bytes ? text : "..." + text.substr(text.size() - bytes);
}

}  // namespace

std::vector<int> FreeLoopbackPorts(int count) {
  std::vector<int> listeners;
  std::vector<int> ports;
  for (int i = 0; i < count; ++i) {
    int port = 0;
    const int fd = ListenLoopback(port);
    // A failed listen ends the search, so the result can hold fewer than count ports.
    if (fd < 0) break;
    listeners.push_back(fd);
    ports.push_back(port);
  }
  // Closed only now, so that the caller's own servers can bind these ports.
  for (int fd : listeners) close(fd);
  return ports;
}

bool FillTemplate(const std::string& templatePath, const std::map<std::string, std::string>& fill,
                  std::string& text, std::string& why) {
  const std::string source = ReadWhole(templatePath);
  if (source.empty()) {
    why = "missing template " + templatePath;
    return false;
  }
  // A name is upper case, so "1:1/2@fidonet" holds no placeholder.
  static const std::regex placeholder("@([A-Z0-9]+)@");
  text.clear();
  // rest marks how far source has been copied. For "port @PORT@;" with PORT filled as 24555, the
  // loop appends "port ", then "24555", and moves rest past the second @; the ";" is added after
  // the loop. Filled values are not scanned again, so an @ in one stays as it is.
  auto rest = source.cbegin();
  for (std::sregex_iterator it(source.begin(), source.end(), placeholder), end; it != end; ++it) {
    const auto value = fill.find((*it)[1]);
    if (value == fill.end()) {
      why = templatePath + " names " + it->str() + ", which the test does not fill";
      return false;
    }
    text.append(rest, (*it)[0].first);
    text += value->second;
    rest = (*it)[0].second;
  }
  text.append(rest, source.cend());
  return true;
}

BinkdNode::BinkdNode(std::string address, std::string root, int port)
    : address_(std::move(address)), root_(std::move(root)), port_(port) {
  // This also creates root_ when it is missing, which the config, log and output files need.
  for (const std::string& dir : {Outbound(), Inbound(), Unsecure()}) {
    std::filesystem::create_directories(dir);
  }
}

BinkdNode::~BinkdNode() {
  StopServer();
}

bool BinkdNode::WriteConfig(const std::string& templateName,
                            const std::map<std::string, std::string>& extra, std::string& why) {
  std::map<std::string, std::string> fill = extra;
  // Set after the copy of extra, so the node's own values win over an entry of the same name
  // there.
  fill["ADDRESS"] = address_;
  fill["PORT"] = std::to_string(port_);
  fill["OUTBOUND"] = Outbound();
  fill["INBOUND"] = Inbound();
  fill["UNSECURE"] = Unsecure();
  fill["LOG"] = Log();
  fill["PIDFILE"] = root_ + "/binkd.pid";
  std::string text;
  if (!FillTemplate(FenSourceDir() + "/tests/fixtures/league/" + templateName, fill, text, why)) {
    return false;
  }
  std::ofstream out(Config(), std::ios::binary | std::ios::trunc);
  out << text;
  // Closed before the check, because buffered text may reach the disk only now, and a failed write
  // would otherwise go unnoticed.
  out.close();
  if (!out) {
    why = "cannot write " + Config();
    return false;
  }
  return true;
}

bool BinkdNode::StartServer(int timeoutMs, std::string& why) {
  const std::string output = root_ + "/server.out";
  const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  LaunchSpec launch;
  launch.program = binkdProgram;
  launch.args = {"-s", Config()};
  launch.workdir = root_;
  server_ = ChildProcess::Spawn(launch, -1, fd, fd);
  if (fd >= 0) close(fd);
  const std::string listening = "servmgr listen on 127.0.0.1:" + std::to_string(port_);
  const long long deadline = MonotonicMs() + timeoutMs;
  for (;;) {
    if (ReadWhole(Log()).find(listening) != std::string::npos) return true;
    if (!server_.Running()) {
      why = "binkd -s " + Config() + " ended at once with " +
            std::to_string(server_.WaitExit(0).value_or(-1)) + ": " + ReadWhole(output) +
            Tail(ReadWhole(Log()));
      return false;
    }
    // On this path the server is left running; StopServer or the destructor ends it.
    if (MonotonicMs() >= deadline) {
      why = "binkd for " + address_ + " did not listen within " + std::to_string(timeoutMs) +
            " ms: " + Tail(ReadWhole(Log()));
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool BinkdNode::Poll(const std::string& other, int timeoutMs, std::string& why) {
  // Keeps an earlier session's success line from passing for this one: with 1200 bytes before and
  // 1500 after, only the last 300 are searched.
  const std::size_t logBefore = ReadWhole(Log()).size();
  const std::string output = root_ + "/poll.out";
  const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  LaunchSpec launch;
  launch.program = binkdProgram;
  launch.args = {"-p", "-P", other, Config()};
  launch.workdir = root_;
  ChildProcess poll = ChildProcess::Spawn(launch, -1, fd, fd);
  if (fd >= 0) close(fd);
  const auto code = poll.WaitExit(timeoutMs);
  const std::string log = ReadWhole(Log());
  const std::string session = log.size() > logBefore ? log.substr(logBefore) : "";
  if (!code) {
    why = "binkd -p -P " + other + " at " + address_ + " did not end within " +
          std::to_string(timeoutMs) + " ms: " + Tail(session);
    return false;  // poll's destructor kills it
  }
  // Both signs are needed, as an exit code of 0 does not show that the session with other
  // finished. For other "1:1/2" the text sought is "done (to 1:1/2@fidonet, OK".
  if (*code != 0 || session.find("done (to " + other + "@fidonet, OK") == std::string::npos) {
    why = "binkd -p -P " + other + " at " + address_ + " ended with " + std::to_string(*code) +
          " and no finished session: " + ReadWhole(output) + Tail(session);
    return false;
  }
  return true;
}

void BinkdNode::StopServer() {
  if (!server_.Running()) return;
  server_.Signal(SIGTERM);
  if (!server_.WaitExit(5000)) server_.Kill();
}
