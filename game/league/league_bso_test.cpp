// Queuing a packet for a BSO mailer: the flow file's name for a node and a
// point, the exact line appended, and the busy flag: waited for while the
// mailer holds it, never taken from it, and never left behind.

#include "game/league/league_bso.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/program_end.h"
#include "tests/support/forked_child.h"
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

// Several destinations are queued all or none: when one cannot be, the
// flow files of the others are as they were (cut back, or gone when this
// queuing made them) and no busy flag of ours is left.
TEST_F(LeagueBsoTest, WhenOneDestinationFailsNoneIsQueued) {
  TempDir other;
  const struct {
    const char* what;
    void (*fault)(const TempDir& outbound);
    const char* problem;
  } cases[] = {
      {"its outbound is missing", [](const TempDir& out) { std::filesystem::remove(out.Path()); },
       "No such file or directory"},
      {"a file in its outbound's place",
       [](const TempDir& out) {
         std::filesystem::remove(out.Path());
         std::ofstream(out.Path()) << "x";
       },
       "Not a directory"},
      {"a FIFO as its flow file",
       [](const TempDir& out) { mkfifo(out.File("00fa0014.flo").c_str(), 0644); },
       "No such device or address"},  // opened without blocking, it has no reader
      {"its busy flag held", [](const TempDir& out) { out.Write("00fa0014.bsy", ""); },
       "00fa0014.bsy stayed busy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir second;
    dir.Write("00fa000a.flo", "^/door/league/OLD.fen\r\n");
    std::filesystem::remove(dir.File("00fa000b.flo"));
    c.fault(second);
    const std::vector<LeagueOutbound> outbounds = {
        node, {dir.Path(), 2, 250, 11, 0}, {second.Path(), 2, 250, 20, 0}};
    std::string problem;
    EXPECT_FALSE(QueueAllForMailer(
        outbounds, {"/door/league/A.fen", "/door/league/B.fen", "/door/league/C.fen"}, problem,
        300));
    EXPECT_EQ(problem.find("cannot queue for 2:250/20 in " + second.Path() + ": "), 0u) << problem;
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    EXPECT_EQ(dir.Read("00fa000a.flo"), "^/door/league/OLD.fen\r\n");
    EXPECT_FALSE(Exists(dir.File("00fa000b.flo"))) << "a flow file made for nothing stayed";
    EXPECT_FALSE(Exists(busy));
    EXPECT_FALSE(Exists(dir.File("00fa000b.bsy")));
    std::filesystem::remove_all(second.Path());
  }
  // All three queued when nothing is in the way.
  TempDir second;
  std::string problem;
  ASSERT_TRUE(QueueAllForMailer({node, {second.Path(), 2, 250, 20, 0}},
                                {"/door/league/A.fen", "/door/league/C.fen"}, problem))
      << problem;
  EXPECT_EQ(dir.Read("00fa000a.flo"), "^/door/league/OLD.fen\r\n^/door/league/A.fen\r\n");
  EXPECT_EQ(second.Read("00fa0014.flo"), "^/door/league/C.fen\r\n");
}

// A line that cannot be written whole (the file-size limit stands in for a
// full disk) takes back the lines written before it, and its own part.
TEST_F(LeagueBsoTest, AFailedWriteTakesBackTheLinesBeforeIt) {
  TempDir second;
  dir.Write("00fa000a.flo", "^/door/league/OLD.fen\r\n");
  const std::string full(1000, 'x');
  second.Write("00fa0014.flo", full);
  const int result = RunInChild([&] {
    InstallSignalHandlers();  // SIGXFSZ ignored: the write fails instead
    LimitFileSize(1010);
    std::string problem;
    const bool queued = QueueAllForMailer({node, {second.Path(), 2, 250, 20, 0}},
                                          {"/door/league/A.fen", "/door/league/C.fen"}, problem);
    return !queued && problem.find("2:250/20") != std::string::npos ? 0 : 1;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(dir.Read("00fa000a.flo"), "^/door/league/OLD.fen\r\n");
  EXPECT_EQ(second.Read("00fa0014.flo"), full);
  EXPECT_FALSE(Exists(busy));
  EXPECT_FALSE(Exists(second.File("00fa0014.bsy")));
}

}  // namespace
