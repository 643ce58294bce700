// Queuing a packet for a BSO mailer: the flow file's name for a node and a
// point, the exact line appended, and the busy flag: waited for while the
// mailer holds it, never taken from it, and never left behind.

#include "game/shell/league_bso.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/temp_dir.h"

namespace {

bool Exists(const std::string& path) {
  return std::filesystem::exists(std::filesystem::symlink_status(path));
}

TEST(LeagueBso, FlowFileNamesOfNodesAndPoints) {
  const struct {
    LeagueOutbound outbound;
    const char* flow;
    const char* busy;
  } cases[] = {
      {{"/out", 2, 250, 10, 0}, "/out/00fa000a.flo", "/out/00fa000a.bsy"},
      {{"/out/", 1, 65535, 0, 0}, "/out/ffff0000.flo", "/out/ffff0000.bsy"},  // one "/"
      {{"spool/out", 2, 250, 10, 15},
       "spool/out/00fa000a.pnt/0000000f.flo",
       "spool/out/00fa000a.pnt/0000000f.bsy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flow);
    const FlowFileNames names = FlowFileNamesOf(c.outbound);
    EXPECT_EQ(names.flow, c.flow);
    EXPECT_EQ(names.busy, c.busy);
  }
}

class LeagueBsoTest : public testing::Test {
 protected:
  TempDir dir;
  LeagueOutbound node{dir.Path(), 2, 250, 10, 0};
  std::string flow = dir.File("00fa000a.flo");
  std::string busy = dir.File("00fa000a.bsy");
};

TEST_F(LeagueBsoTest, EachPacketAppendsOneLineExactly) {
  std::string problem;
  ASSERT_TRUE(QueueForMailer(node, "/var/games/thefen/league/FENNET-002-0000000001.fen", problem))
      << problem;
  ASSERT_TRUE(QueueForMailer(node, "/var/games/thefen/league/FENNET-002-0000000002.fen", problem));
  EXPECT_EQ(dir.Read("00fa000a.flo"),
            "^/var/games/thefen/league/FENNET-002-0000000001.fen\r\n"
            "^/var/games/thefen/league/FENNET-002-0000000002.fen\r\n");
  EXPECT_FALSE(Exists(busy)) << "the busy flag is removed";
}

TEST_F(LeagueBsoTest, APointGetsItsDirectoryAndFlowFile) {
  const LeagueOutbound point{dir.Path(), 2, 250, 10, 15};
  std::string problem;
  ASSERT_TRUE(QueueForMailer(point, "/door/league/P.fen", problem)) << problem;
  EXPECT_EQ(dir.Read("00fa000a.pnt/0000000f.flo"), "^/door/league/P.fen\r\n");
  EXPECT_FALSE(Exists(dir.File("00fa000a.pnt/0000000f.bsy")));
}

TEST_F(LeagueBsoTest, TheMailersBusyFlagIsWaitedFor) {
  dir.Write("00fa000a.bsy", "");
  bool flowSeenWhileBusy = false;
  std::thread mailer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    flowSeenWhileBusy = Exists(flow);
    std::remove(busy.c_str());
  });
  std::string problem;
  const bool queued = QueueForMailer(node, "/door/league/P.fen", problem);
  mailer.join();
  EXPECT_TRUE(queued) << problem;
  EXPECT_FALSE(flowSeenWhileBusy) << "the flow file was written while the mailer held it";
  EXPECT_EQ(dir.Read("00fa000a.flo"), "^/door/league/P.fen\r\n");
}

TEST_F(LeagueBsoTest, ABusyFlagThatStaysFailsAndIsLeftToTheMailer) {
  dir.Write("00fa000a.bsy", "");
  std::string problem;
  EXPECT_FALSE(QueueForMailer(node, "/door/league/P.fen", problem, 300));
  EXPECT_NE(problem.find("00fa000a.bsy stayed busy"), std::string::npos) << problem;
  EXPECT_FALSE(Exists(flow));
  EXPECT_TRUE(Exists(busy)) << "another program's busy flag was removed";
}

TEST_F(LeagueBsoTest, AMissingOutboundFailsAndMakesNothing) {
  const LeagueOutbound missing{dir.File("nowhere"), 2, 250, 10, 15};
  std::string problem;
  EXPECT_FALSE(QueueForMailer(missing, "/door/league/P.fen", problem));
  EXPECT_NE(problem.find("cannot queue for 2:250/10.15"), std::string::npos) << problem;
  EXPECT_FALSE(Exists(dir.File("nowhere")));
  const LeagueOutbound missingNode{dir.File("nowhere"), 2, 250, 10, 0};
  EXPECT_FALSE(QueueForMailer(missingNode, "/door/league/P.fen", problem));
  EXPECT_NE(problem.find("No such file or directory"), std::string::npos) << problem;
}

}  // namespace
