// The door behind tools/bbs-sim, as Linux BBS packages run it: a telnet
// caller on loopback, the drop file written per node, the door started
// through the fen-node wrapper in the door's directory. One table row per
// way packages differ; each row plays and quits, and hangs up in a round.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <thread>

#include "tests/e2e/bbs_sim_driver.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/remote_fixture.h"
#include "tests/e2e/session_steps.h"
#include "tests/e2e/telnet_client.h"

namespace {

struct SimCase {
  const char* name;
  std::vector<std::string> options;  // the simulator's options for this package
  std::string configuration;         // DEZADU.CTL, the door log apart
  std::string dropFile;              // the drop file's name in the node's directory
  int rows = 25;
  bool cookedPty = false;
  bool dropDeleted = false;
};

std::ostream& operator<<(std::ostream& out, const SimCase& c) {
  return out << c.name;
}

const SimCase simCases[] = {
    {"RawPtyLowerCaseDoorSysNodeOnlyWrapper",
     {"--drop", "doorsys", "--pty", "raw", "--drop-case", "lower"},
     "BBSTYPE DOORSYS\r\nSTDIO\r\n",
     "door.sys"},
    {"CookedPtyStderrOnLineUpperCaseDoorSysDeleted",
     {"--drop", "doorsys", "--pty", "cooked", "--stderr-to-caller", "--drop-case", "upper",
      "--delete-drop"},
     "BBSTYPE DOORSYS\r\nSTDIO\r\n",
     "DOOR.SYS",
     25,
     true,
     true},
    {"Door32InheritedSocket",
     {"--drop", "door32", "--door32", "socket"},
     "BBSTYPE DOOR32\r\n",
     "DOOR32.SYS"},
    {"Door32NoHandle",
     {"--drop", "door32", "--door32", "nohandle"},
     "BBSTYPE DOOR32\r\n",
     "DOOR32.SYS"},
    {"Door32LocalWithStdio",
     {"--drop", "door32", "--door32", "local"},
     "BBSTYPE DOOR32\r\nSTDIO\r\n",
     "DOOR32.SYS"},
    {"ConnectBack", {"--drop", "doorsys", "--connect-back"}, "BBSTYPE DOORSYS\r\n", "DOOR.SYS"},
    {"Window80x24",
     {"--drop", "doorsys", "--rows", "24"},
     "BBSTYPE DOORSYS\r\nSTDIO\r\n",
     "DOOR.SYS",
     24},
};

class SimSession : public RemoteSession {
 protected:
  std::string NodesDir() const { return dir.Path() + "/bbs"; }

  // The simulator, its doors through the wrapper set up for this door
  // directory, the nodes' directories beside it.
  std::unique_ptr<BbsSim> StartSim(const std::vector<std::string>& options,
                                   const std::string& configuration) {
    Configure(configuration);
    std::filesystem::create_directories(NodesDir());
    std::vector<std::string> all = {"--door-dir", dir.Path(), "--workdir", NodesDir()};
    all.insert(all.end(), options.begin(), options.end());
    return std::make_unique<BbsSim>(
        all, std::vector<std::string>{"FEN_DIR=" + dir.Path(), "FEN_BINARY=" + FenBinary(),
                                      "FEN_NODE_DIR=" + NodesDir() + "/node@NODE@"});
  }

  // The doors running now: processes in the door's directory but the
  // simulator.
  std::vector<pid_t> Doors(const BbsSim& sim) const {
    auto pids = ProcessesUnder(dir.Path());
    pids.erase(std::remove(pids.begin(), pids.end(), sim.Pid()), pids.end());
    return pids;
  }
};

class SimPackages : public SimSession, public ::testing::WithParamInterface<SimCase> {};

TEST_P(SimPackages, MenuRoundResultAndQuit) {
  const SimCase& c = GetParam();
  std::vector<std::string> options = c.options;
  options.insert(options.end(), {"--user", "Ada Heron"});
  auto sim = StartSim(options, c.configuration);
  ASSERT_NE(sim->Port(), 0) << sim->Diagnostics();
  TelnetClient caller(sim->Port(), c.rows);
  ASSERT_TRUE(caller.Connected());
  CallerView view(caller);
  ASSERT_TRUE(PassIntroToMenu(view)) << caller.ScreenText() << sim->Diagnostics();
  // Nothing scrolled the caller's screen: the banner is where it belongs.
  EXPECT_NE(caller.Screen().RowText(2).find("T H E   F E N"), std::string::npos)
      << caller.ScreenText();
  const std::string drop = NodesDir() + "/node1/" + c.dropFile;
  EXPECT_TRUE(std::filesystem::exists(drop));
  if (c.cookedPty) {
    // A key that draws nothing new: no echo of it comes back, and the menu
    // acts on it without an Enter (it is drawn again).
    caller.ClearReceived();
    caller.Send("z");
    ASSERT_TRUE(caller.WaitForText(menuPrompt, 3000));
    caller.Drain(500);
    EXPECT_NE(caller.Received().find("Your Choice:"), std::string::npos)
        << "the key waited for Enter";
    EXPECT_EQ(caller.Received().find('z'), std::string::npos) << "the key was echoed";
  }
  std::string failure;
  const auto outcome = PlayRound(view, RoundEnd::quitKey, failure);
  ASSERT_TRUE(outcome) << failure;
  ASSERT_TRUE(QuitFromMenu(view)) << caller.ScreenText();
  EXPECT_TRUE(caller.WaitForClose(5000)) << "the line was not closed after the quit";
  EXPECT_EQ(sim->NextCallLine(), "node 1 drop " + drop + " exit 0") << sim->Diagnostics();
  EXPECT_EQ(std::filesystem::exists(drop), !c.dropDeleted);
  ExpectRecord("ADA", "HERON", 2, outcome->callerScore);
  ExpectLog("quit");
}

TEST_P(SimPackages, HangUpInARound) {
  const SimCase& c = GetParam();
  auto sim = StartSim(c.options, c.configuration);
  ASSERT_NE(sim->Port(), 0) << sim->Diagnostics();
  TelnetClient caller(sim->Port(), c.rows);
  CallerView view(caller);
  ASSERT_TRUE(PassIntroToMenu(view)) << caller.ScreenText() << sim->Diagnostics();
  ASSERT_TRUE(StartRound(view)) << caller.ScreenText();
  const auto doors = Doors(*sim);
  ASSERT_FALSE(doors.empty());
  caller.Close();
  for (pid_t door : doors) EXPECT_TRUE(EndsWithin(door, 1000)) << "door " << door;
  const std::string line = sim->NextCallLine(8000);
  EXPECT_EQ(line.substr(line.size() - std::min<size_t>(line.size(), 7)), " exit 0")
      << line << "\n"
      << sim->Diagnostics();
  EXPECT_TRUE(Doors(*sim).empty());
  EXPECT_TRUE(ReadStoredRecords(dir.File("DEZADU.DAT")).Whole());
  ExpectLog("carrier lost");
}

INSTANTIATE_TEST_SUITE_P(Packages, SimPackages, ::testing::ValuesIn(simCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A package that passes Enter on as CR LF, on a cooked pty: the LF is part
// of the Enter, so an Enter at the menu draws the menu once, not twice.
TEST_F(SimSession, EnterAsCrLfDrawsTheMenuOnce) {
  auto sim =
      StartSim({"--drop", "doorsys", "--pty", "cooked", "--crlf"}, "BBSTYPE DOORSYS\r\nSTDIO\r\n");
  ASSERT_NE(sim->Port(), 0) << sim->Diagnostics();
  TelnetClient caller(sim->Port());
  caller.SetEnter(EnterStyle::crLf);
  CallerView view(caller);
  ASSERT_TRUE(PassIntroToMenu(view)) << caller.ScreenText() << sim->Diagnostics();
  caller.Drain(300);
  caller.ClearReceived();
  caller.Enter();
  ASSERT_TRUE(caller.WaitUntil(
      [&] { return caller.Received().find(menuPrompt) != std::string::npos; }, 3000));
  caller.Drain(700);
  const std::string& drawn = caller.Received();
  int menus = 0;
  for (auto at = drawn.find(menuPrompt); at != std::string::npos;
       at = drawn.find(menuPrompt, at + 1)) {
    ++menus;
  }
  EXPECT_EQ(menus, 1) << drawn.size() << " bytes after one Enter";
  ASSERT_TRUE(QuitFromMenu(view)) << caller.ScreenText();
  EXPECT_TRUE(caller.WaitForClose(5000));
  EXPECT_EQ(sim->NextCallLine(), "node 1 drop " + NodesDir() + "/node1/DOOR.SYS exit 0")
      << sim->Diagnostics();
}

// The BBS itself dies (SIGKILL) while eight callers are in a round. A door
// whose line went with the BBS (its pty, its connection back) ends at once
// and saves the round; a door on the caller's own inherited socket still
// has its caller, plays on, and ends when that caller hangs up.
struct KilledBbsCase {
  const char* name;
  std::vector<std::string> options;
  std::string configuration;
  bool lineOutlivesBbs = false;  // the caller's socket itself was handed over
};

std::ostream& operator<<(std::ostream& out, const KilledBbsCase& c) {
  return out << c.name;
}

const KilledBbsCase killedBbsCases[] = {
    {"RawPty", {"--drop", "doorsys"}, "BBSTYPE DOORSYS\r\nSTDIO\r\n"},
    {"CookedPtyStderrOnLine",
     {"--drop", "doorsys", "--pty", "cooked", "--stderr-to-caller"},
     "BBSTYPE DOORSYS\r\nSTDIO\r\n"},
    {"ConnectBack", {"--drop", "doorsys", "--connect-back"}, "BBSTYPE DOORSYS\r\n"},
    {"Door32InheritedSocket",
     {"--drop", "door32", "--door32", "socket"},
     "BBSTYPE DOOR32\r\n",
     true},
};

class KilledBbs : public SimSession, public ::testing::WithParamInterface<KilledBbsCase> {};

TEST_P(KilledBbs, NoDoorOutlivesItsLine) {
  const KilledBbsCase& c = GetParam();
  constexpr int callers = 8;
  std::vector<std::string> options = c.options;
  options.insert(options.end(), {"--nodes", std::to_string(callers)});
  for (int node = 1; node <= callers; ++node) {
    options.insert(options.end(), {"--user", "Fen Node" + std::to_string(node)});
  }
  auto sim = StartSim(options, c.configuration);
  ASSERT_NE(sim->Port(), 0) << sim->Diagnostics();
  std::vector<std::unique_ptr<TelnetClient>> lines;
  std::vector<std::unique_ptr<CallerView>> views;
  for (int i = 0; i < callers; ++i) {
    lines.push_back(std::make_unique<TelnetClient>(sim->Port()));
    ASSERT_TRUE(lines.back()->Connected());
    views.push_back(std::make_unique<CallerView>(*lines.back()));
  }
  for (auto& view : views) ASSERT_TRUE(PassIntroToMenu(*view)) << view->ScreenText();
  for (auto& view : views) ASSERT_TRUE(StartRound(*view)) << view->ScreenText();
  const auto doors = Doors(*sim);
  ASSERT_EQ(doors.size(), static_cast<size_t>(callers));

  ASSERT_EQ(kill(sim->Pid(), SIGKILL), 0);
  if (c.lineOutlivesBbs) {
    // Two seconds on, every door still plays its round for its caller.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    for (pid_t door : doors) EXPECT_FALSE(EndsWithin(door, 0)) << "door " << door;
    for (auto& line : lines) {
      line->ClearReceived();
      line->Drain(300);
      EXPECT_NE(line->Received().find("Time:"), std::string::npos) << line->ScreenText();
      line->Close();
    }
  }
  for (pid_t door : doors) EXPECT_TRUE(EndsWithin(door, 2000)) << "door " << door;
  EXPECT_TRUE(Doors(*sim).empty());

  // Each round, cut before its save, was saved on the way out.
  const StoredRecords records = ReadStoredRecords(dir.File("DEZADU.DAT"));
  EXPECT_EQ(records.bytes, callers * recordSize);
  for (int node = 1; node <= callers; ++node) {
    const auto player = records.Find("FEN", "NODE" + std::to_string(node));
    ASSERT_TRUE(player) << "node " << node;
    EXPECT_EQ(player->playCount, 1) << "node " << node;
  }
  const auto log = ReadLines(LogPath());
  EXPECT_EQ(CountLinesWith(log, "session end: carrier lost (exit code 0)"), callers) << Joined(log);
}

INSTANTIATE_TEST_SUITE_P(LineForms, KilledBbs, ::testing::ValuesIn(killedBbsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Two callers on two nodes at once share the door's directory: both play,
// both records are kept, and the log has each node's lines.
TEST_F(SimSession, TwoCallersAtOnce) {
  auto sim =
      StartSim({"--drop", "doorsys", "--nodes", "2", "--user", "Ada Heron", "--user", "Bo Bittern"},
               "BBSTYPE DOORSYS\r\nSTDIO\r\n");
  ASSERT_NE(sim->Port(), 0) << sim->Diagnostics();
  TelnetClient first(sim->Port());
  TelnetClient second(sim->Port());
  CallerView firstView(first);
  CallerView secondView(second);
  ASSERT_TRUE(PassIntroToMenu(firstView)) << first.ScreenText();
  ASSERT_TRUE(PassIntroToMenu(secondView)) << second.ScreenText();
  // Both rounds run at the same time.
  first.Send("n");
  std::string failure;
  const auto secondOutcome = PlayRound(secondView, RoundEnd::quitKey, failure);
  ASSERT_TRUE(secondOutcome) << failure;
  ASSERT_TRUE(first.WaitForText("] = Jump", 5000));
  first.Send("q");
  ASSERT_TRUE(first.WaitForText("CPU Score:", 5000)) << first.ScreenText();
  first.Enter();
  ASSERT_TRUE(first.WaitForText(menuPrompt, 5000));
  ASSERT_TRUE(QuitFromMenu(firstView));
  ASSERT_TRUE(QuitFromMenu(secondView));
  EXPECT_TRUE(first.WaitForClose(5000));
  EXPECT_TRUE(second.WaitForClose(5000));
  std::vector<std::string> calls = {sim->NextCallLine(), sim->NextCallLine()};
  std::sort(calls.begin(), calls.end());
  EXPECT_EQ(calls[0], "node 1 drop " + NodesDir() + "/node1/DOOR.SYS exit 0");
  EXPECT_EQ(calls[1], "node 2 drop " + NodesDir() + "/node2/DOOR.SYS exit 0");
  const StoredRecords records = ReadStoredRecords(dir.File("DEZADU.DAT"));
  ASSERT_EQ(records.bytes, 2 * recordSize);
  ASSERT_TRUE(records.Find("ADA", "HERON"));
  ASSERT_TRUE(records.Find("BO", "BITTERN"));
  EXPECT_EQ(records.Find("ADA", "HERON")->playCount, 2);
  EXPECT_EQ(records.Find("BO", "BITTERN")->playCount, 2);
  EXPECT_EQ(records.Find("BO", "BITTERN")->bestScore,
            secondOutcome->callerScore > 0 ? secondOutcome->callerScore : 0);
  const auto log = ReadLines(LogPath());
  for (const char* node : {"node 1 ", "node 2 "}) {
    int starts = 0;
    int ends = 0;
    for (const auto& line : log) {
      if (line.find(node) == std::string::npos) continue;
      starts += line.find("session start") != std::string::npos;
      ends += line.find("session end: quit (exit code 0)") != std::string::npos;
    }
    EXPECT_EQ(starts, 1) << node << "\n" << Joined(log);
    EXPECT_EQ(ends, 1) << node << "\n" << Joined(log);
  }
}

}  // namespace
