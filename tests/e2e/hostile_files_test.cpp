// Every file the door reads, put in its place as something hostile: a link
// to /dev/zero, a FIFO without a writer, a directory, an 8 GB sparse file, a
// file the door's user cannot read, one 10 MB line, random bytes. The door
// on a pty must play (reach a screen of its own) or end as that file's rules
// say, quickly; SIGTERM must end it within a second wherever it got to; and
// it writes nothing in its directory but DEZADU.DAT and its log. One row per
// file and kind, so that CTest runs them side by side.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/support/door_files.h"
#include "tests/support/temp_dir.h"

namespace {

// The door's own work before it shows something or ends: the bound on every
// row. An ending by a framed error adds its 2-second pause.
constexpr int reachWithinMs = 2000;
constexpr int framedErrorPauseMs = 2000;
constexpr int termEndsWithinMs = 1000;

enum class Kind { zeroLink, fifo, directory, sparse8G, unreadable, longLine, randomBytes };

struct HostileFile {
  const char* name;       // the name the file is given in the door's directory
  const char* bbsType;    // BBSTYPE that makes the door read it (drop files)
  const char* errorText;  // the framed error of a drop file that cannot be opened
};

// What the door reads. The drop files are looked up in any letter case, so
// each is laid out in capitals.
const HostileFile hostileFiles[] = {
    {"DORINFO1.DEF", "DORINFO1", "Can't open DORINFO1.DEF"},
    {"INFO.BBS", "PHOENIX", "Error in opening \"info.bbs\""},
    {"CHAIN.TXT", "WWIV", "Error in opening \"Chain.txt\""},
    {"DOOR.SYS", "DOORSYS", "Cannot load DOOR.SYS"},
    {"SFDOORS.DAT", "SPITFIRE", "Cannot load SFDOORS.DAT"},
    {"JUMPER.DAT", "2AM", "Cannot open JUMPER.DAT"},
    {"TRIBBS.SYS", "TRIBBS", "Cannot open TRIBBS.SYS"},
    {"PCBOARD.SYS", "PCB14", "... Unable to open pcboard.sys file..."},
    {"DOOR32.SYS", "DOOR32", "Cannot load DOOR32.SYS"},
    {"DEZADU.CTL", nullptr, nullptr},
    {"DELAY.TXT", nullptr, nullptr},
    {"DEZADU.DAT", nullptr, nullptr},
};

const Kind kinds[] = {Kind::zeroLink,   Kind::fifo,     Kind::directory,  Kind::sparse8G,
                      Kind::unreadable, Kind::longLine, Kind::randomBytes};

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::zeroLink:
      return "ZeroLink";
    case Kind::fifo:
      return "Fifo";
    case Kind::directory:
      return "Directory";
    case Kind::sparse8G:
      return "Sparse8G";
    case Kind::unreadable:
      return "Unreadable";
    case Kind::longLine:
      return "LongLine";
    case Kind::randomBytes:
      return "RandomBytes";
  }
  return "";
}

// A file that cannot be opened: not a regular file, or not readable.
bool CannotBeOpened(Kind kind) {
  return kind == Kind::zeroLink || kind == Kind::fifo || kind == Kind::directory ||
         kind == Kind::unreadable;
}

struct Row {
  HostileFile file;
  Kind kind;
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << row.file.name << " as " << KindName(row.kind);
}

std::vector<Row> AllRows() {
  std::vector<Row> rows;
  for (const HostileFile& file : hostileFiles) {
    for (Kind kind : kinds) rows.push_back({file, kind});
  }
  return rows;
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  std::string name;
  for (const char* c = info.param.file.name; *c != '\0'; ++c) {
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  }
  return name + "_" + KindName(info.param.kind);
}

// Every entry below dir, with its type and size: what the door wrote shows
// as a new entry or a changed one.
std::map<std::string, std::string> Listing(const std::string& dir) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    struct stat status {};
    if (lstat(entry.path().c_str(), &status) != 0) continue;
    entries[std::filesystem::relative(entry.path(), dir).string()] =
        std::to_string(status.st_mode & S_IFMT) + " " + std::to_string(status.st_size);
  }
  return entries;
}

class HostileFileTest : public ::testing::TestWithParam<Row> {
 protected:
  void TearDown() override { KillProcessesUnder(dir.Path()); }

  std::string LogPath() const { return dir.Path() + "/door.log"; }

  void Lay(const std::string& name, Kind kind) {
    const std::string path = dir.File(name);
    switch (kind) {
      case Kind::zeroLink:
        ASSERT_EQ(symlink("/dev/zero", path.c_str()), 0);
        break;
      case Kind::fifo:
        ASSERT_EQ(mkfifo(path.c_str(), 0666), 0);
        break;
      case Kind::directory:
        ASSERT_EQ(mkdir(path.c_str(), 0777), 0);
        break;
      case Kind::sparse8G:
        dir.Write(name, "");
        ASSERT_EQ(truncate(path.c_str(), 8LL << 30), 0);
        break;
      case Kind::unreadable:
        dir.Write(name, DoorSysText("COM0:", "Ivy Reed", 30));
        ASSERT_EQ(chmod(path.c_str(), 0), 0);
        break;
      case Kind::longLine:
        dir.Write(name, std::string(10'000'000, 'x') + "\r\n");
        break;
      case Kind::randomBytes: {
        std::mt19937 random(static_cast<unsigned>(name.size()) * 7919u);
        std::string bytes(4096, '\0');
        for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
        dir.Write(name, bytes);
        break;
      }
    }
  }

  // The door's files as a sysop lays them out: the configuration puts the
  // caller on the pty and names the log; a DOOR.SYS unless a drop file of
  // the row is read instead. Then the hostile file in its place.
  void LayOut(const Row& row) {
    const std::string name = row.file.name;
    if (name != "DEZADU.CTL") {
      const std::string bbsType = row.file.bbsType != nullptr ? row.file.bbsType : "DOORSYS";
      dir.Write("DEZADU.CTL", "BBSTYPE " + bbsType + "\r\nSTDIO\r\nLOGFILE " + LogPath() + "\r\n");
    }
    if (row.file.bbsType == nullptr) dir.Write("DOOR.SYS", DoorSysText("COM1:", "Ivy Reed", 30));
    Lay(name, row.kind);
  }

  // The door on a pty; when the test runs as root, a file mode of 000 would
  // not stop it, so it runs as nobody then, in a directory open to it.
  std::unique_ptr<PtyDoor> Start(Kind kind) {
    LaunchSpec launch;
    launch.program = FenBinary();
    launch.workdir = dir.Path();
    launch.env = {"TERM=xterm-256color"};
    if (kind == Kind::unreadable && geteuid() == 0) {
      chmod(dir.Path().c_str(), 0777);
      launch.program = "/usr/bin/setpriv";
      launch.args = {"--reuid=65534", "--regid=65534", "--clear-groups", "--", FenBinary()};
    }
    return std::make_unique<PtyDoor>(launch, 25, false);
  }

  // A screen of the door's own on the pty: the intro, the notice for a
  // caller without ANSI, or the local logon (no configuration read).
  static bool Plays(PtyDoor& door) {
    return door.HasText("P R E S E N T S") || door.HasText("requires ANSI color") ||
           door.HasText("Local Logon");
  }

  TempDir dir;
};

TEST_P(HostileFileTest, PlaysOrEndsAsItsRulesSayAndSigtermEndsIt) {
  const Row& row = GetParam();
  const std::string name = row.file.name;
  if (row.kind == Kind::unreadable && geteuid() == 0 && access("/usr/bin/setpriv", X_OK) != 0) {
    GTEST_SKIP() << "running as root without setpriv: a file of mode 000 cannot be made unreadable";
  }
  LayOut(row);
  const auto before = Listing(dir.Path());

  auto door = Start(row.kind);
  const pid_t pid = door->Process().Pid();
  const long long started = MonotonicMs();
  const bool dropFile = row.file.bbsType != nullptr;

  if (CannotBeOpened(row.kind) && name == "DEZADU.CTL") {
    // A configuration that is there but cannot be read: the framed error on
    // the local console alone and the end, never a session on the defaults
    // (which would wait at the local logon).
    EXPECT_EQ(door->WaitExit(reachWithinMs + framedErrorPauseMs), 0) << door->ScreenText();
    door->Drain(100);
    EXPECT_FALSE(Plays(*door)) << door->ScreenText();
  } else if (CannotBeOpened(row.kind) && dropFile) {
    // A drop file that cannot be opened: its framed error (logged before
    // the pause), then the end. SIGTERM cuts the pause short.
    const std::string logged = std::string("error: ") + row.file.errorText;
    bool errorLogged = false;
    while (!errorLogged && MonotonicMs() - started < reachWithinMs) {
      door->Drain(50);
      errorLogged = CountLinesWith(ReadLines(LogPath()), logged) == 1;
    }
    EXPECT_TRUE(errorLogged) << logged << " not in the log";
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_TRUE(EndsWithin(pid, termEndsWithinMs));
    EXPECT_EQ(door->WaitExit(1000), 0);
    EXPECT_FALSE(Plays(*door)) << door->ScreenText();
  } else {
    // Anything else the door reads as text or records, and plays on.
    EXPECT_TRUE(door->WaitUntil([&] { return Plays(*door); }, reachWithinMs)) << door->ScreenText();
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_TRUE(EndsWithin(pid, termEndsWithinMs));
    EXPECT_EQ(door->WaitExit(1000), 0);
  }
  door.reset();

  // Nothing new in the directory but the record file and the log, and
  // nothing else changed.
  const auto after = Listing(dir.Path());
  for (const auto& [path, entry] : after) {
    if (path == "DEZADU.DAT" || path == "door.log") continue;
    const auto was = before.find(path);
    EXPECT_TRUE(was != before.end() && was->second == entry) << path << " written";
  }
  for (const auto& [path, entry] : before) {
    EXPECT_TRUE(after.count(path) == 1) << path << " removed";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryFileEveryKind, HostileFileTest, ::testing::ValuesIn(AllRows()),
                         RowName);

}  // namespace
