// A BBS package that runs doors on a pty may pass its own listening telnet
// socket (descriptor 3) and more of its open files along to every door.
// During the session the door holds its standard descriptors and its line
// and nothing of the BBS's: the BBS's port is free again once the BBS itself
// closes it. A stdio session, and a DOOR32.SYS socket session whose socket
// is the one inherited descriptor the door keeps.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/remote_fixture.h"
#include "tests/e2e/session_steps.h"
#include "tests/e2e/telnet_client.h"

namespace {

constexpr int bbsFileCount = 1000;

// The open descriptors of a process and what each one is.
std::map<int, std::string> OpenDescriptors(pid_t pid) {
  std::map<int, std::string> open;
  const std::string dir = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    const int fd = std::stoi(entry.path().filename().string());
    std::error_code linkError;
    open[fd] = std::filesystem::read_symlink(entry.path(), linkError).string();
  }
  return open;
}

std::string Listed(const std::map<int, std::string>& open) {
  std::string text;
  for (const auto& [fd, what] : open) text += std::to_string(fd) + " -> " + what + "\n";
  return text;
}

// "socket:[inode]", as /proc names a socket descriptor.
std::string SocketName(int fd) {
  struct stat status {};
  fstat(fd, &status);
  return "socket:[" + std::to_string(status.st_ino) + "]";
}

// True when a connection to 127.0.0.1:port is refused: nobody listens.
bool PortRefused(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  const bool refused = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0;
  close(fd);
  return refused;
}

class InheritedDescriptors : public RemoteSession {
 protected:
  void SetUp() override {
    // Room for the BBS's thousand files besides the test's own.
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    if (limit.rlim_cur < limit.rlim_max) {
      limit.rlim_cur = limit.rlim_max;
      setrlimit(RLIMIT_NOFILE, &limit);
    }
    listener_ = ListenLoopback(listenPort_);
    dir.Write("bbs-user-file", "the BBS's own data\r\n");
    for (int i = 0; i < bbsFileCount; ++i) {
      const int fd = open(dir.File("bbs-user-file").c_str(), O_RDONLY | O_CLOEXEC);
      ASSERT_GE(fd, 0) << "descriptor " << i;
      bbsFiles_.push_back(fd);
    }
  }
  void TearDown() override {
    for (int fd : bbsFiles_) close(fd);
    if (listener_ >= 0) close(listener_);
    RemoteSession::TearDown();
  }

  // What the BBS hands every door: its listening socket at 3, its files.
  LaunchSpec WithTheBbsDescriptors(LaunchSpec launch) {
    launch.placedFds.emplace_back(listener_, 3);
    launch.keepFds.insert(launch.keepFds.end(), bbsFiles_.begin(), bbsFiles_.end());
    return launch;
  }

  // At the menu: the door holds its terminal (standard input, output and
  // error, and the sysop's screen on the same terminal) and its line (-1:
  // none of its own), and once the BBS closes its own copy of the listening
  // socket the port is free.
  void ExpectOnlyItsOwn(pid_t pid, int line = -1, const std::string& lineName = "") {
    const std::map<int, std::string> open = OpenDescriptors(pid);
    ASSERT_EQ(open.count(0), 1u) << Listed(open);
    const std::string terminal = open.at(0);
    EXPECT_EQ(terminal.rfind("/dev/pts/", 0), 0u) << Listed(open);
    for (int fd : {1, 2}) EXPECT_EQ(open.count(fd), 1u) << Listed(open);
    for (const auto& [fd, what] : open) {
      EXPECT_EQ(what, fd == line ? lineName : terminal) << "descriptor " << fd << "\n"
                                                        << Listed(open);
    }
    if (line >= 0) {
      EXPECT_EQ(open.count(line), 1u) << Listed(open);
    }
    close(listener_);
    listener_ = -1;
    EXPECT_TRUE(PortRefused(listenPort_)) << "the door still listens on the BBS's port";
  }

  int listener_ = -1;
  int listenPort_ = 0;
  std::vector<int> bbsFiles_;
};

TEST_F(InheritedDescriptors, AStdioSessionHoldsOnlyItsStandardDescriptors) {
  Configure("BBSTYPE DOORSYS\r\nSTDIO\r\n");
  WriteFileAt(DropDir() + "/DOOR.SYS", DoorSysText("COM1:", "Ivy Reed", 30));
  PtyDoor door(WithTheBbsDescriptors(DoorLaunch(dir.Path(), {"/P" + DropDir()})));
  CallerView view(door);
  ASSERT_TRUE(PassIntroToMenu(view)) << door.ScreenText();
  ExpectOnlyItsOwn(door.Process().Pid());
  ASSERT_TRUE(QuitFromMenu(view)) << door.ScreenText();
  EXPECT_EQ(door.WaitExit(10000), 0);
  ExpectLog("quit");
}

TEST_F(InheritedDescriptors, ASocketSessionKeepsItsSocketAlone) {
  Configure("BBSTYPE DOOR32\r\n");
  const LoopbackPair pair = MakeLoopbackPair();
  WriteFileAt(DropDir() + "/DOOR32.SYS", Door32SysText(2, pair.door, "Otto Vole", 30, 1));
  LaunchSpec run = DoorLaunch(dir.Path(), {"/P" + DropDir()});
  run.env = {"TERM=xterm-256color"};
  run.keepFds = {pair.door};
  PtyDoor local(WithTheBbsDescriptors(run));
  const std::string line = SocketName(pair.door);
  close(pair.door);
  TelnetClient caller(TelnetClient::OnSocket{pair.caller});
  CallerView view(caller);
  ASSERT_TRUE(PassIntroToMenu(view)) << caller.ScreenText() << local.ScreenText();
  ExpectOnlyItsOwn(local.Process().Pid(), pair.door, line);
  ASSERT_TRUE(QuitFromMenu(view)) << caller.ScreenText();
  EXPECT_EQ(local.WaitExit(10000), 0);
  ExpectLog("quit");
}

}  // namespace
