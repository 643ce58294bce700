// A league of three BBSes over a real FTN mailer: three door directories
// (the hub, BBS 1 at 1:1/1, and the members, BBS 2 at 1:1/2 and BBS 3 at
// 1:1/3) and three binkd nodes on 127.0.0.1, each with its own
// configuration (tests/fixtures/league), BSO outbound, inbound and log, its
// server a child of the test. The members send their packets, the hub
// imports them and sends the league back, the members import it; then every
// BBS's league bulletin is the same table and a member's league page shows
// it. Every wait is bounded; no process outlives the test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/binkd_node.h"
#include "tests/e2e/child_process.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/session_steps.h"
#include "tests/e2e/tmux_driver.h"
#include "tests/support/door_files.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int serverStartMs = 5000;
constexpr int pollMs = 15000;
constexpr int commandMs = 10000;

// The names of the files in dir, sorted (none when it is missing).
std::vector<std::string> FileNames(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(dir, error)) {
    if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Whether name is a packet's file name, from BBS sender of the league
// FENNET: FENNET-<3 digits>-<10 digits>.fen.
bool IsPacketOf(const std::string& name, int sender) {
  char number[4];
  std::snprintf(number, sizeof number, "%03d", sender);
  const std::regex packet(std::string("FENNET-") + number + "-[0-9]{10}\\.fen");
  return std::regex_match(name, packet);
}

// The packets among the files of dir.
std::vector<std::string> PacketsIn(const std::string& dir) {
  std::vector<std::string> packets = FileNames(dir);
  std::erase_if(packets, [](const std::string& name) { return !name.ends_with(".fen"); });
  return packets;
}

// One BBS of the league: its door directory and its binkd node.
struct Bbs {
  int number;
  std::string name;
  std::string door;
  std::unique_ptr<BinkdNode> node;
};

// The three BBSes under one temporary directory, their binkd configured
// from the fixtures: the hub's node lists both members, each member's the
// hub, each link with its own password.
class LeagueNetwork : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(binkdProgram)) << "tools/install-deps installs binkd";
    const std::vector<int> ports = FreeLoopbackPorts(3);
    ASSERT_EQ(ports.size(), 3u);
    const char* names[] = {"Heron Hub", "Reed Bank", "Sedge Moor"};
    for (int i = 0; i < 3; ++i) {
      Bbs& bbs = bbses[i];
      bbs.number = i + 1;
      bbs.name = names[i];
      const std::string root = dir.File("bbs" + std::to_string(bbs.number));
      bbs.door = root + "/door";
      fs::create_directories(bbs.door);
      bbs.node = std::make_unique<BinkdNode>("1:1/" + std::to_string(bbs.number), root + "/binkd",
                                             ports[i]);
    }
    std::string why;
    ASSERT_TRUE(Hub().node->WriteConfig("binkd-hub.conf.in",
                                        {{"SYSNAME", Hub().name},
                                         {"MEMBER1", "1:1/2"},
                                         {"MEMBER1PORT", std::to_string(ports[1])},
                                         {"MEMBER1PASSWORD", "reed-bank-2"},
                                         {"MEMBER2", "1:1/3"},
                                         {"MEMBER2PORT", std::to_string(ports[2])},
                                         {"MEMBER2PASSWORD", "sedge-moor-3"}},
                                        why))
        << why;
    const char* passwords[] = {"", "reed-bank-2", "sedge-moor-3"};
    for (int i = 1; i < 3; ++i) {
      ASSERT_TRUE(bbses[i].node->WriteConfig("binkd-member.conf.in",
                                             {{"SYSNAME", bbses[i].name},
                                              {"HUB", "1:1/1"},
                                              {"HUBPORT", std::to_string(ports[0])},
                                              {"PASSWORD", passwords[i]}},
                                             why))
          << why;
    }
  }

  void TearDown() override {
    for (Bbs& bbs : bbses) {
      if (bbs.node) bbs.node->StopServer();
    }
    // Every binkd (the servers, their session children, a poll) and door
    // ran with its working directory or configuration in here.
    EXPECT_TRUE(ProcessesUnder(dir.Path()).empty());
    KillProcessesUnder(dir.Path());
  }

  void StartServers() {
    for (Bbs& bbs : bbses) {
      std::string why;
      ASSERT_TRUE(bbs.node->StartServer(serverStartMs, why)) << why;
    }
  }

  Bbs& Hub() { return bbses[0]; }

  TempDir dir;
  Bbs bbses[3];
};

// The harness's own check, with no door: a file queued by hand in a flow
// file goes from a member to the hub when the member calls, and from the hub
// to the other member when the hub calls; "^" makes binkd delete it once
// sent.
TEST_F(LeagueNetwork, MailerCarriesAQueuedFileBetweenTheNodes) {
  StartServers();
  Bbs& reed = bbses[1];
  Bbs& sedge = bbses[2];
  const std::string bytes = "FENLEAGUE 1\r\nnot a packet, a probe\r\n";
  const std::string sent = reed.door + "/probe.fen";
  WriteFileAt(sent, bytes);
  WriteFileAt(reed.node->Outbound() + "/00010001.flo", "^" + sent + "\r\n");

  std::string why;
  ASSERT_TRUE(reed.node->Poll("1:1/1", pollMs, why)) << why;
  EXPECT_EQ(FileNames(Hub().node->Inbound()), std::vector<std::string>{"probe.fen"});
  EXPECT_EQ(ReadWhole(Hub().node->Inbound() + "/probe.fen"), bytes);
  EXPECT_FALSE(fs::exists(sent));
  EXPECT_TRUE(FileNames(reed.node->Outbound()).empty());

  const std::string relayed = Hub().door + "/probe.fen";
  fs::rename(Hub().node->Inbound() + "/probe.fen", relayed);
  WriteFileAt(Hub().node->Outbound() + "/00010003.flo", "^" + relayed + "\r\n");
  ASSERT_TRUE(Hub().node->Poll("1:1/3", pollMs, why)) << why;
  EXPECT_EQ(ReadWhole(sedge.node->Inbound() + "/probe.fen"), bytes);
  EXPECT_FALSE(fs::exists(relayed));
  EXPECT_TRUE(FileNames(reed.node->Inbound()).empty());
  for (const Bbs& bbs : bbses) EXPECT_TRUE(FileNames(bbs.node->Unsecure()).empty());
}

// The players of each BBS as DEZADU.DAT holds them (best score, date).
// Twelve have scored, so the league's top ten leaves two out; one has not
// and one is below zero; 450 is tied across all three BBSes.
struct Player {
  const char* first;
  const char* last;
  int best;
  const char* date;
};
const std::vector<Player> playersByBbs[3] = {
    {{"ADA", "BARROW", 900, "03-01-1996"},
     {"BEN", "CRANE", 450, "04-12-1997"},
     {"CORA", "DUNN", 0, ""},
     {"DAN", "EGRET", 120, "05-20-1998"}},
    {{"EVE", "FINCH", 700, "06-02-1999"},
     {"FAY", "GULL", 450, "07-15-2000"},
     {"GUS", "HERON", 300, "02-29-2000"},
     {"HAL", "IBIS", 50, "08-08-2001"}},
    {{"IVY", "JAY", 800, "09-09-2002"},
     {"JON", "KITE", 450, "10-10-2003"},
     {"KAY", "LARK", 200, "11-11-2004"},
     {"LEO", "MOTH", 100, "12-12-2005"},
     {"MAY", "NEWT", 10, "01-01-2006"},
     {"NED", "OWL", -5, ""}},
};

struct Standing {
  std::string name;
  std::string bbs;
  int score;
  std::string date;
};
// The league's top ten: best first, the tie in the order of the BBSes.
const std::vector<Standing> expectedStandings = {
    {"ADA BARROW", "Heron Hub", 900, "03-01-1996"}, {"IVY JAY", "Sedge Moor", 800, "09-09-2002"},
    {"EVE FINCH", "Reed Bank", 700, "06-02-1999"},  {"BEN CRANE", "Heron Hub", 450, "04-12-1997"},
    {"FAY GULL", "Reed Bank", 450, "07-15-2000"},   {"JON KITE", "Sedge Moor", 450, "10-10-2003"},
    {"GUS HERON", "Reed Bank", 300, "02-29-2000"},  {"KAY LARK", "Sedge Moor", 200, "11-11-2004"},
    {"DAN EGRET", "Heron Hub", 120, "05-20-1998"},  {"LEO MOTH", "Sedge Moor", 100, "12-12-2005"},
};

class League : public LeagueNetwork {
 protected:
  void SetUp() override {
    LeagueNetwork::SetUp();
    if (HasFatalFailure()) return;
    for (Bbs& bbs : bbses) {
      std::string records;
      for (const Player& p : playersByBbs[bbs.number - 1]) {
        records += RecordBytes(p.first, p.last, 3, p.best, p.date);
      }
      WriteFileAt(bbs.door + "/DEZADU.DAT", records);
      std::string control = "BBSNAME " + bbs.name + "\r\nLOGFILE fen.log\r\nLEAGUE FENNET " +
                            std::to_string(bbs.number) + "\r\n";
      if (bbs.number == 1) {
        control += "LEAGUEHUB\r\n";
        for (const char* member : {"1:1/2", "1:1/3"}) {
          control += "LEAGUEBSO " + bbs.node->Outbound() + " " + member + "\r\n";
        }
      } else {
        control += "LEAGUEBSO " + bbs.node->Outbound() + " 1:1/1\r\n";
      }
      WriteFileAt(bbs.door + "/DEZADU.CTL", control);
    }
  }

  // thefen in bbs's door directory: it ends with 0 and says nothing.
  void RunCommand(const Bbs& bbs, const std::vector<std::string>& args) {
    const Finished run = RunFen(bbs.door, args, commandMs);
    ASSERT_EQ(run.exitCode, 0) << bbs.name << ": thefen " << args[0] << ": " << run.err;
    EXPECT_EQ(run.err, "") << bbs.name;
  }

  // The one packet a flow file of bbs's outbound queues: its line is "^"
  // and the absolute path of a packet of sender under the door's league/.
  void ExpectQueued(const Bbs& bbs, const std::string& flowFile, int sender) {
    const std::string flow = ReadWhole(bbs.node->Outbound() + "/" + flowFile);
    const std::string start = "^" + bbs.door + "/league/";
    ASSERT_TRUE(flow.size() > start.size() + 2 && flow.starts_with(start) &&
                flow.ends_with("\r\n") && flow.find('\n') == flow.size() - 1)
        << bbs.name << " " << flowFile << ": " << flow;
    const fs::path packet = flow.substr(1, flow.size() - 3);
    EXPECT_TRUE(IsPacketOf(packet.filename().string(), sender)) << packet;
    EXPECT_TRUE(fs::is_regular_file(packet)) << packet;
  }

  // The packets in bbs's inbound: one, from sender.
  void ExpectReceived(const Bbs& bbs, int sender) {
    const std::vector<std::string> names = FileNames(bbs.node->Inbound());
    const bool one = names.size() == 1 && IsPacketOf(names[0], sender);
    std::string sent;  // what the sender's binkd said of its packets
    for (const std::string& l : ReadLines(bbses[sender - 1].node->Log())) {
      if (l.find(".fen") != std::string::npos) sent += l + "\n";
    }
    ASSERT_TRUE(one) << bbs.name << " received " << ::testing::PrintToString(names)
                     << "; the sender's binkd log:\n"
                     << sent;
  }
};

// The whole round: members send, the hub consolidates and sends back, the
// members import; then the league is one table everywhere.
TEST_F(League, ThreeBbsesShareOneTableOverBinkd) {
  StartServers();
  Bbs& hub = Hub();
  Bbs* members[] = {&bbses[1], &bbses[2]};
  std::string why;

  for (Bbs* member : members) {
    ASSERT_NO_FATAL_FAILURE(RunCommand(*member, {"--league-out"}));
    ASSERT_NO_FATAL_FAILURE(ExpectQueued(*member, "00010001.flo", member->number));
    ASSERT_TRUE(member->node->Poll("1:1/1", pollMs, why)) << why;
    // Sent: binkd removed the packet and the flow file.
    EXPECT_TRUE(PacketsIn(member->door + "/league").empty()) << member->name;
    EXPECT_TRUE(FileNames(member->node->Outbound()).empty()) << member->name;
  }
  EXPECT_EQ(FileNames(hub.node->Inbound()).size(), 2u);

  ASSERT_NO_FATAL_FAILURE(RunCommand(hub, {"--league-in", hub.node->Inbound()}));
  EXPECT_TRUE(FileNames(hub.node->Inbound()).empty());
  EXPECT_EQ(FileNames(hub.door + "/league/done").size(), 2u);
  ASSERT_NO_FATAL_FAILURE(RunCommand(hub, {"--league-out"}));
  ASSERT_NO_FATAL_FAILURE(ExpectQueued(hub, "00010002.flo", 1));
  ASSERT_NO_FATAL_FAILURE(ExpectQueued(hub, "00010003.flo", 1));

  // Each member takes the league when it next calls the hub.
  for (Bbs* member : members) {
    ASSERT_TRUE(member->node->Poll("1:1/1", pollMs, why)) << why;
    ASSERT_NO_FATAL_FAILURE(ExpectReceived(*member, 1));
    ASSERT_NO_FATAL_FAILURE(RunCommand(*member, {"--league-in", member->node->Inbound()}));
    EXPECT_TRUE(FileNames(member->node->Inbound()).empty()) << member->name;
    EXPECT_EQ(FileNames(member->door + "/league/done").size(), 1u) << member->name;
  }
  // Everything the hub queued has gone out.
  EXPECT_TRUE(FileNames(hub.node->Outbound()).empty());
  for (const Bbs& bbs : bbses) {
    EXPECT_TRUE(fs::is_regular_file(bbs.door + "/LEAGUE.DAT")) << bbs.name;
    EXPECT_TRUE(FileNames(bbs.door + "/league/bad").empty()) << bbs.name;
    EXPECT_EQ(CountLinesWith(ReadLines(bbs.door + "/fen.log"), "bad packet"), 0) << bbs.name;
  }

  // The league bulletin: the same bytes on every BBS, and Python's parser
  // reads the expected table from them.
  std::vector<std::string> tables;
  for (const Bbs& bbs : bbses) {
    const Finished json = RunFen(bbs.door, {"--scores", "json", "--league"}, commandMs);
    EXPECT_EQ(json.exitCode, 0) << bbs.name << ": " << json.err;
    tables.push_back(json.out);
  }
  EXPECT_EQ(tables[1], tables[0]);
  EXPECT_EQ(tables[2], tables[0]);
  std::string expected = "[";
  for (const Standing& s : expectedStandings) {
    expected +=
        "('" + s.name + "', '" + s.bbs + "', " + std::to_string(s.score) + ", '" + s.date + "'), ";
  }
  expected += "]";
  const std::string check =
      "import json, sys\n"
      "data = json.load(open(sys.argv[1], encoding='utf-8'))\n"
      "got = [(e['name'], e['bbs'], e['score'], e['date']) for e in data]\n"
      "if got != " +
      expected +
      ":\n"
      "  print(got)\n"
      "  sys.exit(1)\n";
  const std::string table = dir.Write("league.json", tables[0]);
  LaunchSpec python;
  python.program = "/usr/bin/python3";
  python.args = {"-c", check, table};
  ChildProcess parser = ChildProcess::Spawn(python);
  EXPECT_EQ(parser.WaitExit(commandMs), 0) << tables[0];

  // The league page of a local session on a member: the high-score screen,
  // ENTER, the league's standings with every row, ENTER back to the menu.
  {
    TmuxDriver tmux;
    TmuxView view(tmux);
    ASSERT_TRUE(tmux.StartReporting({FenBinary()}, bbses[1].door));
    ASSERT_TRUE(LogOnLocally(view, "Eve Finch")) << tmux.ScreenText();
    ASSERT_TRUE(PassIntroToMenu(view)) << tmux.ScreenText();
    view.Type("H");
    ASSERT_TRUE(tmux.WaitForText("T H E   F E N   H I G H   S C O R E S", 5000))
        << tmux.ScreenText();
    view.Enter();
    // A hub player: not on this BBS's own high-score screen.
    ASSERT_TRUE(tmux.WaitForText("ADA BARROW", 5000)) << tmux.ScreenText();
    std::string squeezed;
    for (const std::string& row : tmux.Rows()) {
      for (char c : row) {
        if (c != ' ') squeezed += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      }
    }
    EXPECT_NE(squeezed.find("LEAGUESTANDINGS"), std::string::npos) << tmux.ScreenText();
    // Each standing on a row of its own, in order: name, BBS, score, date.
    const std::vector<std::string> rows = tmux.Rows();
    int lastRow = -1;
    for (const Standing& s : expectedStandings) {
      const std::regex shown(".* " + s.name + " +" + s.bbs + " +" + std::to_string(s.score) + " +" +
                             s.date + ".*");
      int at = -1;
      for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        if (std::regex_match(rows[r], shown)) at = r;
      }
      EXPECT_GT(at, lastRow) << s.name << "\n" << tmux.ScreenText();
      lastRow = at;
    }
    view.Enter();
    ASSERT_TRUE(tmux.WaitForText(menuPrompt, 5000)) << tmux.ScreenText();
    ASSERT_TRUE(QuitFromMenu(view)) << tmux.ScreenText();
    const auto report = tmux.WaitForExitReport(10000);
    ASSERT_TRUE(report) << tmux.ScreenText();
    EXPECT_EQ(report->code, 0);
  }
}

}  // namespace
