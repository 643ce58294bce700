// The league's commands from the built thefen as cron runs them, in the
// door's directory with no terminal: hostile packets through --league-in
// (each moved to league/bad/ or skipped, with its log line, LEAGUE.DAT left
// byte for byte, within bounded time), a member and a hub that exchange
// packets by copying them (no mailer), and the commands' faults.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/crc32.h"
#include "tests/e2e/child_process.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/program_run.h"
#include "tests/support/door_files.h"
#include "tests/support/temp_dir.h"

namespace {

// thefen with these arguments in workdir; standard output must stay empty.
Finished Fen(const std::string& workdir, const std::vector<std::string>& args,
             int timeoutMs = 20000) {
  Finished finished = RunFen(workdir, args, timeoutMs);
  EXPECT_EQ(finished.out, "");
  return finished;
}

std::string Dos(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// One 83-byte player record.
std::string Record(const std::string& first, const std::string& last, std::int32_t score,
                   const std::string& date) {
  std::string bytes(83, '\0');
  bytes[0] = static_cast<char>(first.size());
  bytes.replace(1, first.size(), first);
  bytes[31] = static_cast<char>(last.size());
  bytes.replace(32, last.size(), last);
  bytes[62] = 1;
  std::memcpy(&bytes[64], &score, 4);
  bytes[72] = static_cast<char>(date.size());
  bytes.replace(73, date.size(), date);
  return bytes;
}

std::string Signed(const std::string& body) {
  char line[32];
  std::snprintf(line, sizeof line, "CRC32 %08X\r\n", static_cast<unsigned>(Crc32(body)));
  return body + line;
}

// A packet of BBS 2 of FENNET with one section, as a member writes it.
std::string MemberPacket(const std::string& league, int sequence, const std::string& player) {
  const std::string seq = std::to_string(sequence);
  return Signed("FENLEAGUE 1\r\nLEAGUE " + league + "\r\nFROM 2 " + seq + "\r\nBBS 2 " + seq +
                " Second Swamp\r\nENTRY 150 05-06-2025 " + player + "\r\n");
}

std::vector<std::string> Names(const std::string& path) {
  std::vector<std::string> names;
  if (!std::filesystem::exists(path)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string LogLineFor(const std::vector<std::string>& log, const std::string& name) {
  std::string found;
  for (const std::string& line : log) {
    if (line.find(" " + name + ":") != std::string::npos ||
        line.find(" " + name + " ") != std::string::npos) {
      found += line;
    }
  }
  return found;
}

TEST(LeagueCommands, HostilePacketsGoToBadOrAreSkippedAndLeagueDatStays) {
  TempDir door;
  door.Write("DEZADU.CTL", Dos({"BBSNAME First Fen", "LEAGUE FENNET 1", "LOGFILE door.log"}));
  ASSERT_EQ(mkdir(door.File("inbound").c_str(), 0755), 0);
  door.Write("inbound/FENNET-002-0000000005.fen", MemberPacket("FENNET", 5, "ANN LEE"));
  ASSERT_EQ(Fen(door.Path(), {"--league-in", "inbound"}).exitCode, 0);
  const std::string league = door.Read("LEAGUE.DAT");
  ASSERT_NE(league.find("BBS 2 5 Second Swamp\r\nENTRY 150 05-06-2025 ANN LEE\r\n"),
            std::string::npos)
      << league;

  std::mt19937 random(7);
  std::string noise(5000, '\0');
  for (char& c : noise) c = static_cast<char>(random() & 0xFF);
  std::string badChecksum = MemberPacket("FENNET", 6, "ANN LEE");
  badChecksum[badChecksum.find("ANN")] = 'X';
  const struct {
    const char* name;
    std::string bytes;
    const char* logged;
  } badPackets[] = {
      {"random.fen", noise, "bad packet random.fen: does not end in CR LF"},
      {"huge.FEN", std::string(10 * 1024 * 1024, 'F'), "bad packet huge.FEN: larger than 64 KiB"},
      {"toad.fen", MemberPacket("TOADNET", 6, "ANN LEE"),
       "bad packet toad.fen: league TOADNET is not ours"},
      {"checksum.fen", badChecksum, "bad packet checksum.fen: checksum does not match"},
      {"escape.fen", MemberPacket("FENNET", 6, "\x1b[2J\x1b]0;owned\x07"),
       "bad packet escape.fen: line 5: bad player name"},
  };
  for (const auto& packet : badPackets)
    door.Write(std::string("inbound/") + packet.name, packet.bytes);
  door.Write("inbound/older.fen", MemberPacket("FENNET", 4, "OLD TIMER"));
  ASSERT_EQ(mkfifo(door.File("inbound/fifo.fen").c_str(), 0644), 0);
  ASSERT_EQ(mkdir(door.File("inbound/directory.fen").c_str(), 0755), 0);
  door.Write("inbound/notes.txt", "not a packet");

  const Finished run = Fen(door.Path(), {"--league-in", "inbound"}, 20000);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_LT(run.ms, 10000) << "a FIFO or a large file held the import up";
  EXPECT_EQ(door.Read("LEAGUE.DAT"), league) << "LEAGUE.DAT changed";

  EXPECT_EQ(Names(door.File("league/bad")),
            (std::vector<std::string>{"checksum.fen", "escape.fen", "huge.FEN", "random.fen",
                                      "toad.fen"}));
  EXPECT_EQ(Names(door.File("league/done")),
            (std::vector<std::string>{"FENNET-002-0000000005.fen", "older.fen"}));
  EXPECT_EQ(Names(door.File("inbound")),
            (std::vector<std::string>{"directory.fen", "fifo.fen", "notes.txt"}));
  const std::vector<std::string> log = ReadLines(door.File("door.log"));
  for (const auto& packet : badPackets) {
    EXPECT_NE(LogLineFor(log, packet.name).find(packet.logged), std::string::npos)
        << packet.name << ": " << LogLineFor(log, packet.name);
  }
  EXPECT_NE(LogLineFor(log, "older.fen").find("1 not newer than ours kept out"), std::string::npos)
      << LogLineFor(log, "older.fen");
  EXPECT_NE(LogLineFor(log, "fifo.fen").find("skipped fifo.fen: not a regular file"),
            std::string::npos);
  EXPECT_NE(LogLineFor(log, "directory.fen").find("skipped directory.fen: not a regular file"),
            std::string::npos);
  EXPECT_EQ(LogLineFor(log, "notes.txt"), "");
  // The escape bytes reached the log escaped, never raw.
  for (const std::string& line : log) EXPECT_EQ(line.find('\x1b'), std::string::npos) << line;

  // Bad packets of the same names again: numbered beside the first ones.
  door.Write("inbound/toad.fen", MemberPacket("TOADNET", 7, "ANN LEE"));
  EXPECT_EQ(Fen(door.Path(), {"--league-in", "inbound"}).exitCode, 0);
  EXPECT_EQ(door.Read("league/bad/toad.1.fen"), MemberPacket("TOADNET", 7, "ANN LEE"));
  EXPECT_EQ(door.Read("LEAGUE.DAT"), league);
}

// The lines of LEAGUE.DAT from FROM on, without the CRC32 line.
std::vector<std::string> Sections(const std::string& leagueFile) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = leagueFile.find("\r\n", start)) != std::string::npos;
       start = end + 2) {
    lines.push_back(leagueFile.substr(start, end - start));
  }
  if (lines.size() < 4) return {};
  return std::vector<std::string>(lines.begin() + 2, lines.end() - 1);
}

TEST(LeagueCommands, AMemberAndTheHubExchangePacketsWithoutAMailer) {
  TempDir member;
  TempDir hub;
  TempDir outbound;
  member.Write("DEZADU.CTL", Dos({"BBSNAME Member Marsh", "league fennet 2", "LOGFILE door.log",
                                  "LEAGUEBSO " + outbound.Path() + " 2:250/1"}));
  member.Write("DEZADU.DAT", Record("ANN", "LEE", 120, "03-07-1996") +
                                 Record("NEW", "CALLER", 0, "") +
                                 Record("BOB", "MARSH", 300, "12-24-2026"));
  hub.Write("DEZADU.CTL",
            Dos({"BBSNAME Hub Hollow", "LEAGUE FENNET 1", "LEAGUEHUB", "LOGFILE door.log"}));
  hub.Write("DEZADU.DAT", Record("HUB", "HERON", 200, "01-01-2020"));
  const std::string memberRecords = member.Read("DEZADU.DAT");

  // The member's packet: its own section, queued for its hub.
  Finished run = Fen(member.Path(), {"--league-out"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string packetName = "FENNET-002-0000000001.fen";
  const std::string packet = member.Read("league/" + packetName);
  EXPECT_EQ(Sections(packet), (std::vector<std::string>{"FROM 2 1", "BBS 2 1 Member Marsh",
                                                        "ENTRY 300 12-24-2026 BOB MARSH",
                                                        "ENTRY 120 03-07-1996 ANN LEE"}));
  EXPECT_EQ(outbound.Read("00fa0001.flo"), "^" + member.File("league/" + packetName) + "\r\n");
  EXPECT_EQ(member.Read("league/SEQUENCE"), "1\n");
  EXPECT_EQ(member.Read("DEZADU.DAT"), memberRecords);

  // The hub takes it in and sends out the whole league.
  ASSERT_EQ(mkdir(hub.File("inbound").c_str(), 0755), 0);
  hub.Write("inbound/" + packetName, packet);
  run = Fen(hub.Path(), {"--league-in", "inbound"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  run = Fen(hub.Path(), {"--league-out"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string consolidated = hub.Read("league/FENNET-001-0000000001.fen");
  EXPECT_EQ(
      Sections(consolidated),
      (std::vector<std::string>{"FROM 1 1", "BBS 1 1 Hub Hollow", "ENTRY 200 01-01-2020 HUB HERON",
                                "BBS 2 1 Member Marsh", "ENTRY 300 12-24-2026 BOB MARSH",
                                "ENTRY 120 03-07-1996 ANN LEE"}));

  // Back at the member: both BBSes, the same league file as the hub's.
  ASSERT_EQ(mkdir(member.File("inbound").c_str(), 0755), 0);
  member.Write("inbound/FENNET-001-0000000001.fen", consolidated);
  run = Fen(member.Path(), {"--league-in", "inbound"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(member.Read("LEAGUE.DAT"), hub.Read("LEAGUE.DAT"));
  EXPECT_EQ(Sections(member.Read("LEAGUE.DAT"))[0], "FROM 0 0");
  const std::vector<std::string> log = ReadLines(member.File("door.log"));
  EXPECT_NE(LogLineFor(log, "FENNET-001-0000000001.fen")
                .find("1 BBS section(s) taken, our own section ignored"),
            std::string::npos);

  // The member's next packet takes the next number; the hub ignores the
  // first one sent again.
  ASSERT_EQ(Fen(member.Path(), {"--league-out"}).exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(member.File("league/FENNET-002-0000000002.fen")));
  const std::string hubLeague = hub.Read("LEAGUE.DAT");
  hub.Write("inbound/" + packetName, packet);
  ASSERT_EQ(Fen(hub.Path(), {"--league-in", "inbound"}).exitCode, 0);
  EXPECT_EQ(hub.Read("LEAGUE.DAT"), hubLeague);
  EXPECT_EQ(Names(hub.File("league/done")),
            (std::vector<std::string>{"FENNET-002-0000000001.1.fen", packetName}));

  // A lost league/SEQUENCE does not start the count again: the hub would
  // keep the old section over a new packet number 1.
  std::filesystem::remove(member.File("league/SEQUENCE"));
  ASSERT_EQ(Fen(member.Path(), {"--league-out"}).exitCode, 0);
  EXPECT_TRUE(std::filesystem::exists(member.File("league/FENNET-002-0000000003.fen")));
  EXPECT_EQ(member.Read("league/SEQUENCE"), "3\n");
}

// A BBS with two door entries keeps its league in the second configuration
// file: /M picks it for the league's commands as for a session, before or
// after the command, and a directory that begins with "/" stays the value.
TEST(LeagueCommands, SwitchesPickTheConfigurationFileInAnyOrder) {
  TempDir door;
  TempDir outbound;
  door.Write("DEZADU.CTL", Dos({"BBSTYPE DOORSYS", "STDIO"}));
  door.Write("DEZADU2.CTL", Dos({"BBSNAME Second Entry", "LEAGUE FENNET 2", "LOGFILE door.log",
                                 "LEAGUEBSO " + outbound.Path() + " 2:250/1"}));
  door.Write("DEZADU.DAT", Record("ANN", "LEE", 120, "03-07-1996"));

  Finished run = Fen(door.Path(), {"--league-out"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "thefen: no LEAGUE in DEZADU.CTL\n");

  run = Fen(door.Path(), {"--league-out", "/M2", "/N3"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const std::string packetName = "FENNET-002-0000000001.fen";
  EXPECT_EQ(Sections(door.Read("league/" + packetName)),
            (std::vector<std::string>{"FROM 2 1", "BBS 2 1 Second Entry",
                                      "ENTRY 120 03-07-1996 ANN LEE"}));
  EXPECT_EQ(outbound.Read("00fa0001.flo"), "^" + door.File("league/" + packetName) + "\r\n");

  // A long option the door does not know: exit 2 before anything is read or
  // written, wherever it stands.
  run = Fen(door.Path(), {"-m2", "--league-out", "--toad"});
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.err, "thefen: unknown option --toad (thefen --help lists the options)\n");
  EXPECT_EQ(Names(door.File("league")), (std::vector<std::string>{packetName, "SEQUENCE"}));

  TempDir inbound;
  inbound.Write("FENNET-001-0000000001.fen",
                Signed("FENLEAGUE 1\r\nLEAGUE FENNET\r\nFROM 1 1\r\nBBS 1 1 Hub Hollow\r\n"
                       "ENTRY 200 01-01-2020 HUB HERON\r\n"));
  run = Fen(door.Path(), {"/M2", "--league-in", inbound.Path()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Names(inbound.Path()).empty());
  EXPECT_EQ(Names(door.File("league/done")),
            (std::vector<std::string>{"FENNET-001-0000000001.fen"}));
  EXPECT_NE(door.Read("LEAGUE.DAT").find("BBS 1 1 Hub Hollow"), std::string::npos);
}

TEST(LeagueCommands, FaultsSayWhyOnOneLine) {
  const struct {
    const char* what;
    std::string config;
    std::vector<std::string> args;
    int exitCode;
    const char* err;
  } cases[] = {
      {"no LEAGUE", Dos({"BBSNAME X"}), {"--league-out"}, 2, "thefen: no LEAGUE in DEZADU.CTL\n"},
      {"no configuration at all",
       "",
       {"--league-in", "inbound"},
       2,
       "thefen: no LEAGUE in DEZADU.CTL\n"},
      {"an invalid line",
       Dos({"LEAGUE FENNET 1000"}),
       {"--league-out"},
       2,
       "thefen: DEZADU.CTL line 1: Invalid parameter: LEAGUE FENNET 1000\n"},
      {"--league-in without a directory",
       Dos({"LEAGUE FENNET 1"}),
       {"--league-in"},
       2,
       "thefen: --league-in takes one directory; usage: thefen --league-out | thefen "
       "--league-in DIR\n"},
      {"a directory that is not there",
       Dos({"LEAGUE FENNET 1"}),
       {"--LEAGUE-IN=nowhere"},
       1,
       "thefen: cannot read the directory nowhere: No such file or directory\n"},
      {"an outbound that is not there",
       Dos({"LEAGUE FENNET 1", "LEAGUEBSO /nonexistent/outbound 1:2/3"}),
       {"--league-out"},
       1,
       "thefen: cannot queue for 1:2/3 in /nonexistent/outbound: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir door;
    if (!c.config.empty()) door.Write("DEZADU.CTL", c.config);
    const Finished run = Fen(door.Path(), c.args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.err, c.err);
  }
}

// Every file under dir with its bytes (directories as names ending in "/").
std::map<std::string, std::string> Tree(const std::string& dir) {
  std::map<std::string, std::string> tree;
  if (!std::filesystem::exists(dir)) return tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string name = std::filesystem::relative(entry.path(), dir).string();
    if (entry.is_directory()) {
      tree[name + "/"] = "";
      continue;
    }
    std::ifstream in(entry.path(), std::ios::binary);
    tree[name] = std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return tree;
}

// An export to two mailers' outbounds of which the second cannot be
// queued: nothing goes out anywhere, league/ (packets, SEQUENCE), LEAGUE.DAT
// and the first outbound's flow file stay as they were, and the error names
// the destination. Once the fault is gone the next export takes the next
// number: the failed ones used none.
TEST(LeagueCommands, AnExportThatCannotReachEveryDestinationLeavesNothing) {
  const struct {
    const char* what;
    void (*fault)(const std::string& outbound);
    const char* error;  // after "cannot queue for 2:250/20 in OUTBOUND: " (and OUTBOUND)
  } faults[] = {
      {"the outbound is missing", [](const std::string&) {}, "No such file or directory"},
      {"a file in the outbound's place",
       [](const std::string& out) { std::ofstream(out) << "not a directory"; }, "Not a directory"},
      {"a FIFO in the outbound's place", [](const std::string& out) { mkfifo(out.c_str(), 0644); },
       "Not a directory"},
      {"the busy flag held",
       [](const std::string& out) {
         std::filesystem::create_directory(out);
         std::ofstream(out + "/00fa0014.bsy");
       },
       "/00fa0014.bsy stayed busy for 10 s"},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.what);
    TempDir door;
    TempDir first;
    const std::string second = door.File("second-outbound");
    door.Write("DEZADU.CTL", Dos({"BBSNAME Member Marsh", "LEAGUE FENNET 2", "LOGFILE door.log",
                                  "LEAGUEBSO " + first.Path() + " 2:250/1",
                                  "LEAGUEBSO " + second + " 2:250/20"}));
    door.Write("DEZADU.DAT", Record("ANN", "LEE", 120, "03-07-1996"));
    // A first export that went out to both.
    std::filesystem::create_directory(second);
    ASSERT_EQ(Fen(door.Path(), {"--league-out"}).exitCode, 0);
    std::filesystem::remove_all(second);
    f.fault(second);
    const auto league = Tree(door.File("league"));
    const std::string leagueFile = door.Read("LEAGUE.DAT");
    const std::string flow = first.Read("00fa0001.flo");
    ASSERT_EQ(door.Read("league/SEQUENCE"), "1\n");

    door.Write("DEZADU.DAT", Record("ANN", "LEE", 150, "03-08-1996"));
    const Finished run = Fen(door.Path(), {"--league-out"});
    EXPECT_EQ(run.exitCode, 1);
    const std::string where = "thefen: cannot queue for 2:250/20 in " + second + ": ";
    const std::string error = f.error[0] == '/' ? second + f.error : f.error;
    EXPECT_EQ(run.err, where + error + "\n");
    EXPECT_TRUE(Tree(door.File("league")) == league) << "league/ changed";
    EXPECT_EQ(door.Read("LEAGUE.DAT"), leagueFile);
    EXPECT_EQ(first.Read("00fa0001.flo"), flow);

    std::filesystem::remove_all(second);
    std::filesystem::create_directory(second);
    ASSERT_EQ(Fen(door.Path(), {"--league-out"}).exitCode, 0);
    EXPECT_EQ(door.Read("league/SEQUENCE"), "2\n");
    EXPECT_NE(first.Read("00fa0001.flo").find("FENNET-002-0000000002.fen"), std::string::npos);
  }

  // A first export that fails leaves no league/ (nor a folder per
  // destination in it) and no LEAGUE.DAT.
  TempDir door;
  TempDir first;
  door.Write("DEZADU.CTL", Dos({"BBSNAME Member Marsh", "LEAGUE FENNET 2",
                                "LEAGUEBSO " + first.Path() + " 2:250/1",
                                "LEAGUEBSO " + door.File("missing") + " 2:250/20"}));
  door.Write("DEZADU.DAT", Record("ANN", "LEE", 120, "03-07-1996"));
  EXPECT_EQ(Fen(door.Path(), {"--league-out"}).exitCode, 1);
  EXPECT_FALSE(std::filesystem::exists(door.File("league")));
  EXPECT_FALSE(std::filesystem::exists(door.File("LEAGUE.DAT")));
  EXPECT_FALSE(std::filesystem::exists(first.File("00fa0001.flo")));
}

// A signal to an export waiting for a mailer's busy flag (SIGTERM, and
// SIGHUP, a terminal closed on a command run by hand): the export ends
// through its own putting back, within a second. It has written its packet
// and a copy for each destination and holds the first destination's flag,
// so a kill at that moment would leave a packet that never goes out and a
// sequence number used by none; instead league/, LEAGUE.DAT, league/SEQUENCE
// and the flow files stay as they were, no flag of ours is left, and the
// command dies of the signal. The next export takes the next number.
TEST(LeagueCommands, ASignalDuringAnExportLeavesNothingAndEndsIt) {
  for (const int signalNumber : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signalNumber);
    TempDir door;
    TempDir first;
    TempDir second;
    door.Write("DEZADU.CTL", Dos({"BBSNAME Member Marsh", "LEAGUE FENNET 2", "LOGFILE door.log",
                                  "LEAGUEBSO " + first.Path() + " 2:250/1",
                                  "LEAGUEBSO " + second.Path() + " 2:250/20"}));
    door.Write("DEZADU.DAT", Record("ANN", "LEE", 120, "03-07-1996"));
    ASSERT_EQ(Fen(door.Path(), {"--league-out"}).exitCode, 0);
    const auto league = Tree(door.File("league"));
    const std::string leagueFile = door.Read("LEAGUE.DAT");
    const std::string firstFlow = first.Read("00fa0001.flo");
    const std::string secondFlow = second.Read("00fa0014.flo");
    ASSERT_EQ(door.Read("league/SEQUENCE"), "1\n");

    // The second mailer is busy; the export waits for its flag (10 s) while
    // holding the first one's, which says it is queuing now.
    door.Write("DEZADU.DAT", Record("ANN", "LEE", 150, "03-08-1996"));
    std::ofstream(second.File("00fa0014.bsy"));
    LaunchSpec launch;
    launch.program = FenBinary();
    launch.args = {"--league-out"};
    launch.workdir = door.Path();
    ChildProcess fen = ChildProcess::Spawn(launch);
    const long long start = MonotonicMs();
    while (!std::filesystem::exists(first.File("00fa0001.bsy")) && MonotonicMs() - start < 5000) {
      ASSERT_TRUE(fen.Running()) << "the export ended before it waited";
      usleep(2000);
    }
    ASSERT_TRUE(std::filesystem::exists(first.File("00fa0001.bsy")));
    fen.Signal(signalNumber);
    const long long signalled = MonotonicMs();
    EXPECT_EQ(fen.WaitExit(5000), 128 + signalNumber);
    EXPECT_LT(MonotonicMs() - signalled, 1000);

    EXPECT_TRUE(Tree(door.File("league")) == league) << "league/ changed";
    EXPECT_EQ(door.Read("LEAGUE.DAT"), leagueFile);
    EXPECT_EQ(first.Read("00fa0001.flo"), firstFlow);
    EXPECT_EQ(second.Read("00fa0014.flo"), secondFlow);
    EXPECT_FALSE(std::filesystem::exists(first.File("00fa0001.bsy")));
    EXPECT_TRUE(std::filesystem::exists(second.File("00fa0014.bsy"))) << "the mailer's flag went";

    std::filesystem::remove(second.File("00fa0014.bsy"));
    ASSERT_EQ(Fen(door.Path(), {"--league-out"}).exitCode, 0);
    EXPECT_EQ(door.Read("league/SEQUENCE"), "2\n");
    EXPECT_NE(second.Read("00fa0014.flo").find("FENNET-002-0000000002.fen"), std::string::npos);
  }
}
}  // namespace
