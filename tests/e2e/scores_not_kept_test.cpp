// DEZADU.DAT that cannot keep a new caller's score: a directory in its place,
// a read-only file, a read-only or full file system, the file-size limit, a
// file holding every record number. The door plays all the same, leaves the
// stored records as they were with no torn record behind, and its log says
// that scores were not kept and why. The caller is on standard input and
// output (headless, as under a BBS).
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/session_steps.h"
#include "tests/e2e/tmux_driver.h"
#include "tests/support/door_files.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// n records of other players, as stored bytes.
std::string OtherPlayers(int n) {
  std::string bytes;
  for (int i = 0; i < n; ++i) {
    std::string record(83, '\0');
    const std::string first = "PLAYER" + std::to_string(i);
    record[0] = static_cast<char>(first.size());
    record.replace(1, first.size(), first);
    record[31] = 4;
    record.replace(32, 4, "REED");
    record[62] = 1;                              // played once
    record[64] = static_cast<char>(i % 50 + 1);  // best score
    bytes += record;
  }
  return bytes;
}

// A tmpfs mounted for one test, unmounted when the test ends however it ends.
class TmpfsMount {
 public:
  bool Mount(const std::string& path, const std::string& options) {
    if (mount("tmpfs", path.c_str(), "tmpfs", 0, options.c_str()) != 0) return false;
    path_ = path;
    return true;
  }
  bool MakeReadOnly() {
    return mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  }
  ~TmpfsMount() {
    if (!path_.empty()) umount2(path_.c_str(), MNT_DETACH);
  }

 private:
  std::string path_;
};

// Fills the file system that holds dir to the last byte.
void FillUp(const std::string& dir) {
  std::ofstream filler(dir + "/filler", std::ios::binary);
  const std::string block(512, 'f');
  while (filler.write(block.data(), block.size()) && filler.flush()) {
  }
  filler.close();
  // what the last buffered block left out, byte by byte
  std::ofstream rest(dir + "/filler", std::ios::binary | std::ios::app);
  while (rest.put('f') && rest.flush()) {
  }
}

enum class Obstacle {
  directory,       // a directory named DEZADU.DAT
  readOnlyFile,    // mode 444, the door run as an unprivileged user
  readOnlyFs,      // no DEZADU.DAT, the door's directory on a read-only tmpfs
  fullFs,          // a full tmpfs: the new record fits only partly
  fileSizeLimit,   // RLIMIT_FSIZE 40 bytes into the new record
  everyNumberUsed  // 32768 records already
};

struct ScoreFault {
  const char* name;
  Obstacle obstacle;
  int storedRecords;
  const char* why;  // after "Scores will not be kept: DEZADU.DAT "
};

void PrintTo(const ScoreFault& fault, std::ostream* out) {
  *out << fault.name;
}

const ScoreFault scoreFaults[] = {
    {"Directory", Obstacle::directory, 0, "cannot be opened (Is a directory)"},
    {"ReadOnlyFile", Obstacle::readOnlyFile, 3, "cannot be opened (Permission denied)"},
    {"ReadOnlyFileSystem", Obstacle::readOnlyFs, 0, "cannot be created (Read-only file system)"},
    // 49 records end 29 bytes before the end of their page.
    {"FullFileSystem", Obstacle::fullFs, 49, "cannot be written (No space left on device)"},
    {"FileSizeLimit", Obstacle::fileSizeLimit, 30, "cannot be written (File too large)"},
    {"EveryRecordNumberUsed", Obstacle::everyNumberUsed, 32768, "is full (32768 records)"},
};

class ScoresNotKept : public ::testing::TestWithParam<ScoreFault> {
 protected:
  void TearDown() override { KillProcessesUnder(dir.Path()); }

  std::string DoorDir() const { return dir.Path() + "/door"; }
  std::string DropDir() const { return dir.Path() + "/node1"; }
  std::string LogPath() const { return dir.Path() + "/door.log"; }
  std::string RecordPath() const { return DoorDir() + "/DEZADU.DAT"; }

  // The door's directory with its configuration, the drop file and the
  // stored records, and the obstacle; the launch that meets it. False (with
  // the reason) when this machine cannot set the obstacle up.
  bool LayOut(const ScoreFault& fault, LaunchSpec& launch, std::string& cannot) {
    fs::create_directories(DoorDir());
    const bool root = geteuid() == 0;
    if (fault.obstacle == Obstacle::readOnlyFs || fault.obstacle == Obstacle::fullFs) {
      if (!root) {
        cannot = "mounting a tmpfs needs root";
        return false;
      }
      const std::string size = fault.obstacle == Obstacle::fullFs ? "size=16k" : "size=1m";
      if (!tmpfs.Mount(DoorDir(), size)) {
        cannot = "mounting a tmpfs failed: " + std::string(std::strerror(errno));
        return false;
      }
    }
    WriteFileAt(DoorDir() + "/DEZADU.CTL",
                "BBSTYPE DOORSYS\r\nSTDIO\r\nLOGFILE " + LogPath() + "\r\n");
    WriteFileAt(DropDir() + "/DOOR.SYS", DoorSysText("COM1:", "Ivy Reed", 30));
    if (fault.obstacle == Obstacle::directory) {
      fs::create_directory(RecordPath());
    } else if (fault.storedRecords > 0) {
      stored = OtherPlayers(fault.storedRecords);
      WriteFileAt(RecordPath(), stored);
    }

    launch.program = FenBinary();
    launch.args = {"/P" + DropDir()};
    launch.workdir = DoorDir();
    switch (fault.obstacle) {
      case Obstacle::readOnlyFile:
        fs::permissions(RecordPath(),
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        if (!root) break;
        // As root a file's mode does not stop a write: the door runs as nobody.
        if (access("/usr/bin/setpriv", X_OK) != 0) {
          cannot = "running the door unprivileged needs setpriv";
          return false;
        }
        fs::permissions(dir.Path(), fs::perms::all);
        fs::permissions(DoorDir(), fs::perms::all);
        launch.args.insert(launch.args.begin(),
                           {"--reuid=65534", "--regid=65534", "--clear-groups", "--", FenBinary()});
        launch.program = "/usr/bin/setpriv";
        break;
      case Obstacle::readOnlyFs:
        if (!tmpfs.MakeReadOnly()) {
          cannot = "remounting the tmpfs read-only failed";
          return false;
        }
        break;
      case Obstacle::fullFs:
        FillUp(DoorDir());
        break;
      case Obstacle::fileSizeLimit:
        // The log stays below the limit: it is far shorter than the records.
        if (access("/usr/bin/prlimit", X_OK) != 0) {
          cannot = "prlimit is missing";
          return false;
        }
        launch.args.insert(launch.args.begin(),
                           {"--fsize=" + std::to_string(stored.size() + 40), "--", FenBinary()});
        launch.program = "/usr/bin/prlimit";
        break;
      default:
        break;
    }
    return true;
  }

  TempDir dir;
  TmpfsMount tmpfs;  // unmounted before dir is removed
  std::string stored;
};

TEST_P(ScoresNotKept, TheDoorPlaysLeavesTheRecordsAndLogsWhy) {
  const ScoreFault& fault = GetParam();
  LaunchSpec launch;
  std::string cannot;
  if (!LayOut(fault, launch, cannot)) GTEST_SKIP() << cannot;

  PtyDoor door(launch, 25, false);
  CallerView view(door);
  ASSERT_TRUE(PassIntroToMenu(view)) << door.ScreenText();
  // The stored scores are still shown where they cannot be written.
  view.Type("H");
  ASSERT_TRUE(view.WaitForText("H I G H   S C O R E S", 5000)) << door.ScreenText();
  if (fault.storedRecords > 0) {
    EXPECT_TRUE(view.WaitForText("PLAYER", 2000)) << door.ScreenText();
  }
  view.Enter();
  ASSERT_TRUE(view.WaitForText(menuPrompt, 5000)) << door.ScreenText();
  std::string failure;
  ASSERT_TRUE(PlayRound(view, RoundEnd::quitKey, failure)) << failure;
  ASSERT_TRUE(QuitFromMenu(view)) << door.ScreenText();
  EXPECT_EQ(door.WaitExit(10000), 0);

  // The stored records as they were, and nothing of a torn record after them.
  if (fault.obstacle == Obstacle::directory) {
    EXPECT_TRUE(fs::is_directory(RecordPath()));
  } else if (fault.storedRecords == 0) {
    EXPECT_FALSE(fs::exists(RecordPath()));
  } else {
    std::ifstream in(RecordPath(), std::ios::binary);
    const std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after.size() % 83, 0u) << after.size();
    EXPECT_TRUE(after == stored) << "DEZADU.DAT changed: " << after.size() << " bytes";
  }

  const std::vector<std::string> log = ReadLines(LogPath());
  std::string joined;
  for (const auto& line : log) joined += line + "\n";
  EXPECT_EQ(CountLinesWith(
                log, std::string("IVY REED: Scores will not be kept: DEZADU.DAT ") + fault.why),
            1)
      << joined;
  EXPECT_EQ(CountLinesWith(log, "Scores will not be kept"), 1) << joined;
  EXPECT_EQ(CountLinesWith(log, "session end: quit (exit code 0)"), 1) << joined;
  // Said to the sysop only.
  EXPECT_EQ(door.Received().find("Scores will not be kept"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Faults, ScoresNotKept, ::testing::ValuesIn(scoreFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// In the sysop's own terminal the notice stays up long enough to be read,
// before the intro clears the screen.
TEST(ScoresNotKeptLocally, TheSysopSeesTheNoticeBeforeTheIntro) {
  TempDir dir;
  fs::create_directory(dir.File("DEZADU.DAT"));
  dir.Write("DEZADU.CTL", "BBSTYPE LOCAL\r\n");
  {
    TmuxDriver tmux;
    TmuxView view(tmux);
    ASSERT_TRUE(tmux.StartReporting({FenBinary()}, dir.Path()));
    ASSERT_TRUE(LogOnLocally(view, "Mary Marsh")) << tmux.ScreenText();
    EXPECT_TRUE(
        tmux.WaitForText("Scores will not be kept: DEZADU.DAT cannot be opened (Is a", 3000))
        << tmux.ScreenText();
    ASSERT_TRUE(PassIntroToMenu(view)) << tmux.ScreenText();
    ASSERT_TRUE(QuitFromMenu(view)) << tmux.ScreenText();
    const auto report = tmux.WaitForExitReport(10000);
    ASSERT_TRUE(report) << tmux.ScreenText();
    EXPECT_EQ(report->code, 0);
  }
  KillProcessesUnder(dir.Path());
}

}  // namespace
