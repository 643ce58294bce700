// The system log's lines as a log daemon receives them, and that sending one
// never waits and never fails the door: no socket there, nobody listening,
// a queue that is full, or a daemon on a stream socket.
#include "platform/system_log.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <regex>
#include <string>

#include "tests/support/forked_child.h"
#include "tests/support/system_log_socket.h"
#include "tests/support/temp_dir.h"

namespace {

class SystemLogTest : public ::testing::Test {
 protected:
  void SetUp() override { SetSystemLogPathForTests(path); }
  void TearDown() override { SetSystemLogPathForTests(""); }
  TempDir dir;
  std::string path = dir.File("log.sock");
};

TEST_F(SystemLogTest, OneDatagramAsTheCLibrarysSyslogWritesIt) {
  SystemLogSocket daemon(path);
  ASSERT_TRUE(daemon.Bound());
  SystemLogError("node 2 ANN LEE: error: Cannot load DOOR.SYS");
  const std::vector<std::string> lines = daemon.Lines();
  ASSERT_EQ(lines.size(), 1u);
  // Facility user (1) and severity error (3): priority 11.
  const std::regex form(
      "<11>(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123][0-9] "
      "[0-2][0-9]:[0-5][0-9]:[0-6][0-9] thefen\\[" +
      std::to_string(getpid()) + "\\]: node 2 ANN LEE: error: Cannot load DOOR\\.SYS");
  EXPECT_TRUE(std::regex_match(lines[0], form)) << lines[0];
}

// Each case in a child with an alarm set: a send that waited would end it by
// SIGALRM, and one that failed loudly (SIGPIPE, an exception) likewise.
TEST_F(SystemLogTest, NeverWaitsAndNeverFailsWhateverStandsAtThePath) {
  const auto sendsWithoutWaiting = [](int lines) {
    return RunInChild([lines] {
      alarm(10);
      for (int i = 0; i < lines; ++i)
        SystemLogError("node 1 (no caller yet): error: " + std::string(200, 'x'));
      return 0;
    });
  };
  // Nothing at the path.
  EXPECT_EQ(sendsWithoutWaiting(10), 0);
  {
    // A socket nobody listens on any more (its file left behind).
    SystemLogSocket gone(path);
    ASSERT_TRUE(gone.Bound());
  }
  EXPECT_EQ(sendsWithoutWaiting(10), 0);
  unlink(path.c_str());

  // A daemon that has stopped reading: its queue fills, the rest is lost.
  SystemLogSocket stuck(path);
  ASSERT_TRUE(stuck.Bound());
  stuck.ShrinkQueue();
  EXPECT_EQ(sendsWithoutWaiting(10000), 0);
  const std::size_t received = stuck.Lines().size();
  EXPECT_GE(received, 1u);
  EXPECT_LT(received, 10000u);
}

// A daemon on a stream socket gets each line ended by a NUL.
TEST_F(SystemLogTest, AStreamSocketGetsTheLineEndedByANul) {
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(listener, 4), 0);
  SystemLogError("node 1 (no caller yet): error: port failure");
  const int connection = accept(listener, nullptr, nullptr);
  ASSERT_GE(connection, 0);
  std::string got;
  char buffer[512];
  for (ssize_t n; (n = read(connection, buffer, sizeof buffer)) > 0;) got.append(buffer, n);
  close(connection);
  close(listener);
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back(), '\0');
  EXPECT_EQ(AfterSystemLogStamp(got), "thefen[" + std::to_string(getpid()) +
                                          "]: node 1 (no caller yet): error: port failure" +
                                          std::string(1, '\0'));
}

}  // namespace
