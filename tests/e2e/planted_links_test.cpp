// Links planted where the door writes: each file the door writes, creates
// or moves (DEZADU.DAT, also swapped in mid-round; the door log; LEAGUE.DAT,
// LEAGUE.LCK, league/ and what is in it; a mailer's .flo and .bsy) made a
// symbolic link to a file outside, in a door directory that user nobody may
// write. A link of nobody's (neither the door's user nor the directory's
// owner) is a file that cannot be opened: the target stays byte for byte,
// the door plays or ends as that file's rules say, with its message. The
// same link of the door's user or of the directory's owner is followed.
// And --league-in reads nothing through a link in the inbound, on the same
// file system or across one, and leaves it where it is.
//
// The door runs as root; the door's directory belongs to another user
// (directoryOwner), so the three owners are told apart. Links get their
// owner from lchown, which needs root, as do the directory's owner and the
// tmpfs: without root the tests say so and skip.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/crc32.h"
#include "tests/e2e/harness.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/session_steps.h"
#include "tests/support/door_files.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t directoryOwner = 1234;
constexpr uid_t nobody = 65534;

enum class Owner { nobody, door, directory };

const char* OwnerName(Owner owner) {
  switch (owner) {
    case Owner::nobody:
      return "nobody's link";
    case Owner::door:
      return "the door user's link";
    case Owner::directory:
      return "the directory owner's link";
  }
  return "?";
}

const Owner owners[] = {Owner::nobody, Owner::door, Owner::directory};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteAll(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Every file under dir with its bytes (directories as names ending in "/").
std::map<std::string, std::string> Tree(const std::string& dir) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    const std::string name = fs::relative(entry.path(), dir).string();
    tree[entry.is_directory() ? name + "/" : name] =
        entry.is_directory() ? "" : ReadAll(entry.path().string());
  }
  return tree;
}

std::string Dos(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// One 83-byte player record.
std::string Record(const std::string& first, const std::string& last, int score) {
  std::string bytes(83, '\0');
  bytes[0] = static_cast<char>(first.size());
  bytes.replace(1, first.size(), first);
  bytes[31] = static_cast<char>(last.size());
  bytes.replace(32, last.size(), last);
  bytes[62] = 1;
  bytes[64] = static_cast<char>(score);
  return bytes;
}

// A packet of BBS 3 of FENNET, as a member writes it.
std::string Packet(int sequence) {
  const std::string seq = std::to_string(sequence);
  const std::string body = "FENLEAGUE 1\r\nLEAGUE FENNET\r\nFROM 3 " + seq + "\r\nBBS 3 " + seq +
                           " Third Swamp\r\nENTRY 150 05-06-2025 ANN LEE\r\n";
  char line[32];
  std::snprintf(line, sizeof line, "CRC32 %08X\r\n", static_cast<unsigned>(Crc32(body)));
  return body + line;
}

std::string LogText(const std::string& path) {
  std::string text;
  for (const auto& line : ReadLines(path)) text += line + "\n";
  return text;
}

class PlantedLinks : public ::testing::Test {
 protected:
  void SetUp() override {
    if (geteuid() != 0) {
      GTEST_SKIP() << "links and a directory of other users are made with lchown and chown, "
                      "which need root";
    }
    MakeDirectories();
  }

  // The door's directory (the directory owner's, open to all) and one
  // outside it.
  void MakeDirectories() {
    fs::remove_all(Door());
    fs::remove_all(Outside());
    MakeSharedDirectory(Door());
    fs::create_directory(Outside());
  }
  static void MakeSharedDirectory(const std::string& path) {
    fs::create_directory(path);
    ASSERT_EQ(chown(path.c_str(), directoryOwner, directoryOwner), 0);
    ASSERT_EQ(chmod(path.c_str(), 0777), 0);
  }
  void TearDown() override { KillProcessesUnder(dir.Path()); }

  std::string Door() const { return dir.File("door"); }
  std::string Outside() const { return dir.File("outside"); }
  std::string DoorFile(const std::string& name) const { return Door() + "/" + name; }
  std::string LogPath() const { return dir.File("door.log"); }

  // A symbolic link at path to target, belonging to owner.
  void Plant(const std::string& path, const std::string& target, Owner owner) {
    fs::remove_all(path);
    fs::create_symlink(target, path);
    const uid_t uid = owner == Owner::nobody      ? nobody
                      : owner == Owner::directory ? directoryOwner
                                                  : 0;
    ASSERT_EQ(lchown(path.c_str(), uid, uid), 0) << path;
  }

  // The configuration and drop file of a caller on standard input and
  // output; the door log outside the door's directory unless logPath says.
  void LayOutSession(const std::string& logPath) {
    WriteAll(DoorFile("DEZADU.CTL"), Dos({"BBSTYPE DOORSYS", "STDIO", "LOGFILE " + logPath}));
    WriteFileAt(dir.File("node1/DOOR.SYS"), DoorSysText("COM1:", "Ivy Reed", 30));
  }

  LaunchSpec SessionLaunch() const { return DoorLaunch(Door(), {"/P" + dir.File("node1")}); }

  TempDir dir;
};

// DEZADU.DAT as a link at start-up: nobody's is a record file that cannot
// be opened (the caller plays unrecorded, the log says why); the door
// user's and the directory owner's lead to the records, which gain the
// caller's.
TEST_F(PlantedLinks, TheRecordFileAtStartUp) {
  const std::string records = Record("MARY", "MARSH", 40);
  for (const Owner owner : owners) {
    SCOPED_TRACE(OwnerName(owner));
    fs::remove(LogPath());
    WriteAll(dir.File("outside/DEZADU.DAT"), records);
    LayOutSession(LogPath());
    Plant(DoorFile("DEZADU.DAT"), dir.File("outside/DEZADU.DAT"), owner);
    PtyDoor door(SessionLaunch());
    CallerView view(door);
    ASSERT_TRUE(PassIntroToMenu(view)) << door.ScreenText();
    ASSERT_TRUE(QuitFromMenu(view)) << door.ScreenText();
    EXPECT_EQ(door.WaitExit(10000), 0);
    const std::string after = ReadAll(dir.File("outside/DEZADU.DAT"));
    const int refused = CountLinesWith(
        ReadLines(LogPath()),
        "IVY REED: Scores will not be kept: DEZADU.DAT cannot be opened (Permission denied)");
    if (owner == Owner::nobody) {
      EXPECT_TRUE(after == records) << "written through nobody's link";
      EXPECT_EQ(refused, 1) << LogText(LogPath());
    } else {
      EXPECT_EQ(after.size(), 2 * records.size());
      EXPECT_EQ(after.substr(0, records.size()), records);
      EXPECT_EQ(after.substr(records.size(), 4), "\x03IVY") << "the caller's record";
      EXPECT_EQ(refused, 0) << LogText(LogPath());
    }
    EXPECT_TRUE(fs::is_symlink(DoorFile("DEZADU.DAT")));
  }
}

// DEZADU.DAT is opened afresh at every save: nobody's link swapped in
// mid-round is refused at the save, which the log says; the target stays.
TEST_F(PlantedLinks, TheRecordFileSwappedMidRound) {
  const std::string target = Record("MARY", "MARSH", 40);
  WriteAll(dir.File("outside/DEZADU.DAT"), target);
  LayOutSession(LogPath());
  PtyDoor door(SessionLaunch());
  CallerView view(door);
  ASSERT_TRUE(PassIntroToMenu(view)) << door.ScreenText();
  ASSERT_TRUE(fs::is_regular_file(DoorFile("DEZADU.DAT")));
  view.Type("n");
  ASSERT_TRUE(view.WaitForText("] = Jump", 10000)) << door.ScreenText();
  fs::rename(DoorFile("DEZADU.DAT"), dir.File("DEZADU.DAT.before"));
  Plant(DoorFile("DEZADU.DAT"), dir.File("outside/DEZADU.DAT"), Owner::nobody);
  door.Drain(500);
  view.Type("q");
  ASSERT_TRUE(view.WaitForText("[= ENTER =]", 5000)) << door.ScreenText();
  view.Enter();
  ASSERT_TRUE(view.WaitForText(menuPrompt, 5000)) << door.ScreenText();
  ASSERT_TRUE(QuitFromMenu(view)) << door.ScreenText();
  EXPECT_EQ(door.WaitExit(10000), 0);
  EXPECT_TRUE(ReadAll(dir.File("outside/DEZADU.DAT")) == target) << "written through the link";
  EXPECT_EQ(CountLinesWith(ReadLines(LogPath()),
                           "IVY REED: Scores will not be kept: DEZADU.DAT "
                           "cannot be opened (Permission denied)"),
            1)
      << LogText(LogPath());
}

// The door log as a link: nobody's is a log that cannot be written (which
// never stops a session); the others' lead to the log.
TEST_F(PlantedLinks, TheDoorLog) {
  for (const Owner owner : owners) {
    SCOPED_TRACE(OwnerName(owner));
    WriteAll(dir.File("outside/log"), "precious\n");
    LayOutSession(DoorFile("door.log"));
    Plant(DoorFile("door.log"), dir.File("outside/log"), owner);
    PtyDoor door(SessionLaunch());
    CallerView view(door);
    ASSERT_TRUE(PassIntroToMenu(view)) << door.ScreenText();
    ASSERT_TRUE(QuitFromMenu(view)) << door.ScreenText();
    EXPECT_EQ(door.WaitExit(10000), 0);
    const std::string after = ReadAll(dir.File("outside/log"));
    if (owner == Owner::nobody) {
      EXPECT_EQ(after, "precious\n");
    } else {
      EXPECT_EQ(after.rfind("precious\n", 0), 0u);
      EXPECT_NE(after.find("session end: quit (exit code 0)"), std::string::npos) << after;
    }
  }
}

// The league's files and folders as links, each met by the command that
// writes it. Nobody's link: the command fails with that file's message,
// and nothing outside changes. The others': the command does its work
// through the link (a file that is replaced by renaming gets a file of its
// own in place of the link, and the target stays).
TEST_F(PlantedLinks, TheLeaguesFilesAndFolders) {
  // A league file and a sequence as a member's earlier export left them.
  TempDir earlier;
  WriteAll(earlier.File("DEZADU.CTL"), Dos({"BBSNAME Member Marsh", "LEAGUE FENNET 2"}));
  WriteAll(earlier.File("DEZADU.DAT"), Record("ANN", "LEE", 120));
  ASSERT_EQ(RunFen(earlier.Path(), {"--league-out"}).exitCode, 0);
  const std::string leagueFile = earlier.Read("LEAGUE.DAT");
  const std::string outbound = dir.File("outbound");

  struct Row {
    const char* what;
    const char* link;    // in the door's directory, or the outbound's
    bool inOutbound;     // the link stands in the mailer's outbound
    bool targetFolder;   // the link leads to a folder, not a file
    const char* target;  // the target file's bytes (or a file in the folder)
    const char* command;
    const char* refused;  // standard error with nobody's link
    // Followed: a file the work made under the target folder, or a text
    // the target file ends with; nullptr: the link was replaced by renaming
    // and the target stays.
    const char* followed;
  };
  const Row rows[] = {
      {"LEAGUE.DAT", "LEAGUE.DAT", false, false, nullptr, "--league-out",
       "thefen: LEAGUE.DAT: not a readable regular file\n", nullptr},
      {"LEAGUE.LCK", "LEAGUE.LCK", false, false, "", "--league-out",
       "thefen: cannot lock LEAGUE.LCK: Permission denied\n", ""},
      {"league/", "league", false, true, "keep", "--league-out",
       "thefen: cannot make league/: Permission denied\n", "FENNET-002-0000000001.fen"},
      {"league/SEQUENCE", "league/SEQUENCE", false, false, "5\n", "--league-out",
       "thefen: cannot read league/SEQUENCE\n", nullptr},
      {"league/done/", "league/done", false, true, "keep", "--league-in",
       "thefen: cannot make league/done/: Permission denied\n", "FENNET-003-0000000001.fen"},
      {"a .flo file", "00fa0001.flo", true, false, "^/earlier/packet.fen\r\n", "--league-out",
       nullptr, "league/FENNET-002-0000000001.fen\r\n"},
  };
  for (const Row& row : rows) {
    for (const Owner owner : owners) {
      SCOPED_TRACE(std::string(row.what) + ", " + OwnerName(owner));
      MakeDirectories();
      fs::remove_all(outbound);
      MakeSharedDirectory(outbound);
      WriteAll(DoorFile("DEZADU.CTL"),
               Dos({"BBSNAME Member Marsh", "LEAGUE FENNET 2", "LOGFILE " + LogPath(),
                    "LEAGUEBSO " + outbound + " 2:250/1"}));
      WriteAll(DoorFile("DEZADU.DAT"), Record("ANN", "LEE", 120));
      fs::create_directory(DoorFile("inbound"));
      WriteAll(DoorFile("inbound/FENNET-003-0000000001.fen"), Packet(1));
      const std::string linkPath =
          (row.inOutbound ? outbound : Door()) + "/" + std::string(row.link);
      // A link in league/: that folder is the directory owner's too.
      if (!fs::exists(fs::path(linkPath).parent_path())) {
        MakeSharedDirectory(fs::path(linkPath).parent_path().string());
      }
      std::string target = Outside() + "/target";
      if (row.targetFolder) {
        fs::create_directory(target);
        WriteAll(target + "/kept", row.target);
      } else {
        WriteAll(target, row.target != nullptr ? std::string(row.target) : leagueFile);
      }
      Plant(linkPath, target, owner);
      const auto outsideBefore = Tree(Outside());

      std::vector<std::string> args = {row.command};
      if (std::string(row.command) == "--league-in") args.push_back("inbound");
      const Finished run = RunFen(Door(), args);
      if (owner == Owner::nobody) {
        EXPECT_EQ(run.exitCode, 1);
        if (row.refused != nullptr) {
          EXPECT_EQ(run.err, row.refused);
        } else {
          EXPECT_EQ(run.err,
                    "thefen: cannot queue for 2:250/1 in " + outbound + ": Permission denied\n");
        }
        EXPECT_TRUE(Tree(Outside()) == outsideBefore) << "written through nobody's link";
      } else {
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        const std::string bytes = row.targetFolder ? "" : ReadAll(target);
        if (row.followed == nullptr) {
          EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(linkPath))) << "not replaced";
          EXPECT_TRUE(Tree(Outside()) == outsideBefore) << "written through the link";
        } else if (row.targetFolder) {
          EXPECT_TRUE(fs::is_regular_file(target + "/" + row.followed)) << "not followed";
        } else {
          const std::string end = row.followed;
          EXPECT_TRUE(bytes.size() >= end.size() && bytes.substr(bytes.size() - end.size()) == end)
              << bytes;
        }
      }
    }
  }
}

// A busy flag is created only where nothing has its name: any link there,
// whoever made it, counts as the mailer's flag held, and is left alone.
TEST_F(PlantedLinks, ABusyFlagLinkIsAFlagHeld) {
  const std::string outbound = dir.File("outbound");
  fs::create_directory(outbound);
  WriteAll(DoorFile("DEZADU.CTL"),
           Dos({"BBSNAME Member Marsh", "LEAGUE FENNET 2", "LEAGUEBSO " + outbound + " 2:250/1"}));
  WriteAll(DoorFile("DEZADU.DAT"), Record("ANN", "LEE", 120));
  WriteAll(dir.File("outside/target"), "precious\n");
  Plant(outbound + "/00fa0001.bsy", dir.File("outside/target"), Owner::nobody);
  const Finished run = RunFen(Door(), {"--league-out"});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.err, "thefen: cannot queue for 2:250/1 in " + outbound + ": " + outbound +
                         "/00fa0001.bsy stayed busy for 10 s\n");
  EXPECT_EQ(ReadAll(dir.File("outside/target")), "precious\n");
  EXPECT_TRUE(fs::is_symlink(outbound + "/00fa0001.bsy"));
  EXPECT_FALSE(fs::exists(outbound + "/00fa0001.flo"));
}

// A tmpfs mounted for one test, unmounted when the test ends however it ends.
class TmpfsMount {
 public:
  bool Mount(const std::string& path) {
    if (mount("tmpfs", path.c_str(), "tmpfs", 0, "size=1m") != 0) return false;
    path_ = path;
    return true;
  }
  ~TmpfsMount() {
    if (!path_.empty()) umount2(path_.c_str(), MNT_DETACH);
  }

 private:
  std::string path_;
};

// --league-in never reads a packet through a link, even the door user's
// own, on the door's file system or from a tmpfs inbound: the link stays in
// the inbound, a log line says why, and nothing of its target reaches
// LEAGUE.DAT or league/. A regular packet moved across file systems keeps
// its mode 600.
TEST_F(PlantedLinks, TheInboundsLinksAreNeverRead) {
  WriteAll(DoorFile("DEZADU.CTL"),
           Dos({"BBSNAME First Fen", "LEAGUE FENNET 1", "LOGFILE " + LogPath()}));
  WriteAll(dir.File("outside/FENNET-003-0000000009.fen"), Packet(9));
  ASSERT_EQ(chmod(dir.File("outside/FENNET-003-0000000009.fen").c_str(), 0600), 0);
  fs::create_directory(DoorFile("inbound"));
  fs::create_directory(dir.File("tmpfs-inbound"));
  TmpfsMount tmpfs;
  ASSERT_TRUE(tmpfs.Mount(dir.File("tmpfs-inbound"))) << std::strerror(errno);
  const std::string inbounds[] = {DoorFile("inbound"), dir.File("tmpfs-inbound")};
  // The name of the link of owner in inbound i.
  auto linkName = [](int i, Owner owner) {
    return "link-" + std::to_string(i) + "-" + std::to_string(static_cast<int>(owner)) + ".fen";
  };
  for (int i = 0; i < 2; ++i) {
    for (const Owner owner : owners) {
      Plant(inbounds[i] + "/" + linkName(i, owner), dir.File("outside/FENNET-003-0000000009.fen"),
            owner);
    }
  }
  WriteAll(dir.File("tmpfs-inbound/FENNET-003-0000000001.fen"), Packet(1));
  ASSERT_EQ(chmod(dir.File("tmpfs-inbound/FENNET-003-0000000001.fen").c_str(), 0600), 0);

  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(inbounds[i]);
    const Finished run = RunFen(Door(), {"--league-in", inbounds[i]});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const Owner owner : owners) {
      const std::string name = linkName(i, owner);
      EXPECT_TRUE(fs::is_symlink(inbounds[i] + "/" + name)) << name;
      EXPECT_EQ(
          CountLinesWith(ReadLines(LogPath()), "league: skipped " + name + ": a symbolic link"), 1)
          << LogText(LogPath());
    }
  }
  // Nothing of packet 9 was read: LEAGUE.DAT holds packet 1's section only.
  const std::string league = ReadAll(DoorFile("LEAGUE.DAT"));
  EXPECT_NE(league.find("BBS 3 1 Third Swamp"), std::string::npos) << league;
  EXPECT_EQ(league.find("BBS 3 9"), std::string::npos) << league;
  EXPECT_EQ(Tree(DoorFile("league/bad")).size(), 0u);
  EXPECT_EQ(Tree(DoorFile("league/done")).size(), 1u);
  struct stat moved {};
  ASSERT_EQ(stat(DoorFile("league/done/FENNET-003-0000000001.fen").c_str(), &moved), 0);
  EXPECT_EQ(moved.st_mode & 0777, 0600u) << "the copy is readable by more users than its source";
  EXPECT_EQ(ReadAll(dir.File("outside/FENNET-003-0000000009.fen")), Packet(9));
}

}  // namespace
