// The system log as the door writes to it: the built thefen in a mount
// namespace of its own, where /dev is a scratch tmpfs holding the machine's
// own entries and a /dev/log that is the test's datagram socket, so that the
// machine's /dev/log (there or not) is never touched. An unreadable
// configuration file and a drop-file error with no LOGFILE each leave their
// error line there, with the path and why; a normal session and a league
// import leave none, and their door log is checked byte for byte as UTF-8
// with its escapes. Without root (no namespace), the tests say so and skip.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/session_steps.h"
#include "tests/support/door_files.h"
#include "tests/support/system_log_socket.h"
#include "tests/support/temp_dir.h"

namespace {

// Runs "$@" with a /dev of its own: a tmpfs with a link to every entry of
// the machine's /dev (its directories, /dev/pts among them, mounted there
// again), and /dev/log a link to the test's socket. $1 is the scratch
// directory, which holds the socket and where the machine's /dev is reached.
constexpr const char* ownDevScript = R"sh(set -e
scratch=$1
shift
mkdir -p "$scratch/realdev"
mount --rbind /dev "$scratch/realdev"
mount -t tmpfs -o mode=0755 fen-dev /dev
for path in "$scratch"/realdev/* "$scratch"/realdev/.[!.]*; do
  [ -e "$path" ] || [ -L "$path" ] || continue
  name=${path##*/}
  if [ -L "$path" ]; then
    ln -s "$(readlink "$path")" "/dev/$name"
  elif [ -d "$path" ]; then
    mkdir "/dev/$name"
    mount --rbind "$path" "/dev/$name"
  else
    ln -s "$path" "/dev/$name"
  fi
done
ln -s "$scratch/log.sock" /dev/log
exec "$@"
)sh";

std::string UnsharePath() {
  const char* path = std::getenv("PATH");
  std::stringstream directories(path != nullptr ? path : "/usr/bin:/bin");
  for (std::string directory; std::getline(directories, directory, ':');) {
    const std::string candidate = directory + "/unshare";
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return "";
}

// Why no mount namespace can be made here; empty when one can.
std::string NamespaceUnavailable() {
  if (geteuid() != 0) return "not root: a mount namespace and its mounts need root";
  const std::string unshare = UnsharePath();
  if (unshare.empty()) return "no unshare program (util-linux) on PATH";
  const Finished probe = RunProgram(unshare,
                                    {"-m", "--propagation", "private", "/bin/sh", "-c",
                                     "mount -t tmpfs fen-probe /mnt && umount /mnt"},
                                    "/");
  if (probe.exitCode != 0) return "unshare -m cannot mount here: " + probe.err;
  return "";
}

class SystemLog : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string why = NamespaceUnavailable();
    if (!why.empty()) GTEST_SKIP() << why;
    ASSERT_TRUE(daemon.Bound());
  }
  void TearDown() override { KillProcessesUnder(dir.Path()); }

  // The door, or thefen with args, started inside its own /dev.
  LaunchSpec InOwnDev(const LaunchSpec& launch) const {
    LaunchSpec wrapped = launch;
    wrapped.program = UnsharePath();
    wrapped.args = {"-m", "--propagation", "private",     "/bin/sh", "-c", ownDevScript,
                    "sh", scratch.Path(),  launch.program};
    wrapped.args.insert(wrapped.args.end(), launch.args.begin(), launch.args.end());
    return wrapped;
  }
  Finished RunInOwnDev(const std::vector<std::string>& args) const {
    const LaunchSpec wrapped = InOwnDev(DoorLaunch(dir.Path(), args));
    return RunProgram(wrapped.program, wrapped.args, dir.Path(), 20000);
  }

  TempDir dir;      // the door's directory
  TempDir scratch;  // the socket and the namespace's mount point
  SystemLogSocket daemon{scratch.File("log.sock")};
};

// One error line, as "<11>Mmm dd hh:mm:ss thefen[PID]: " + text.
void ExpectOneErrorLine(const std::vector<std::string>& lines, const std::string& text) {
  ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "(none)" : lines.back());
  const std::string rest = AfterSystemLogStamp(lines[0]);
  EXPECT_EQ(lines[0].substr(0, 4), "<11>");
  static const std::regex ident(R"(thefen\[[0-9]+\]: )");
  std::smatch match;
  ASSERT_TRUE(std::regex_search(rest, match, ident)) << rest;
  EXPECT_EQ(match.position(0), 0) << rest;
  EXPECT_EQ(rest.substr(static_cast<std::size_t>(match.length(0))), text);
}

// A configuration file that is there but cannot be read names no log file
// and may not draw on standard output: the system log is where it is said.
TEST_F(SystemLog, AnUnreadableConfigurationFileIsSaidThereWithItsPathAndWhy) {
  const struct {
    const char* what;
    int (*make)(const char* path);
    const char* why;
  } cases[] = {
      {"a directory", [](const char* path) { return mkdir(path, 0755); },
       "not a regular file (a directory)"},
      {"a FIFO", [](const char* path) { return mkfifo(path, 0644); },
       "not a regular file (a FIFO)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string config = dir.File("DEZADU.CTL");
    ASSERT_EQ(c.make(config.c_str()), 0);
    const Finished run = RunInOwnDev({});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ExpectOneErrorLine(daemon.Lines(),
                       "node 1 (no caller yet): error: Configuration file, DEZADU.CTL, cannot be "
                       "read!: " +
                           config + ": " + c.why);
    std::filesystem::remove(config);
  }
}

TEST_F(SystemLog, ADropFileErrorWithoutALogFileIsSaidThere) {
  dir.Write("DEZADU.CTL", "BBSTYPE DOORSYS\r\n");
  const Finished run = RunInOwnDev({});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  ExpectOneErrorLine(daemon.Lines(), "node 1 (no caller yet): error: Cannot load DOOR.SYS: " +
                                         dir.File("DOOR.SYS") + ": No such file or directory");
}

// Valid UTF-8 with no control byte but the line ends.
std::string Utf8Fault(const std::string& text) {
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead == '\n') {
      ++i;
      continue;
    }
    if (lead < 0x20 || lead == 0x7F) return "control byte at " + std::to_string(i);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead >= 0x80 && (lead < 0xC2 || lead > 0xF4)) return "bad lead at " + std::to_string(i);
    if (i + length > text.size()) return "cut short at " + std::to_string(i);
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        return "bad continuation at " + std::to_string(i + k);
      }
    }
    // No C1 control written as UTF-8 either.
    if (lead == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
      return "C1 control at " + std::to_string(i);
    }
    i += length;
  }
  return "";
}

// A session and a league import: their lines stay in the door log alone.
// The caller's CP437 name (0x89 e with diaeresis, 0x9B the cent sign, 0xC4
// a box rule) is written as its characters, a backslash doubled; packet file
// names chosen by a remote mailer keep their UTF-8 and have every control
// byte, C1 control and stray byte escaped.
TEST_F(SystemLog, ANormalSessionLeavesNothingThereAndTheDoorLogIsUtf8) {
  dir.Write("DEZADU.CTL",
            "BBSTYPE DOORSYS\r\nSTDIO\r\nBBSNAME First Fen\r\nLEAGUE FENNET 1\r\n"
            "LOGFILE door.log\r\n");
  dir.Write("DOOR.SYS", DoorSysText("COM1:", "Zo\x89 B\x9b\\\xc4", 30));
  {
    PtyDoor door(InOwnDev(DoorLaunch(dir.Path())));
    CallerView view(door);
    ASSERT_TRUE(PassIntroToMenu(view)) << door.ScreenText();
    ASSERT_TRUE(QuitFromMenu(view)) << door.ScreenText();
    EXPECT_EQ(door.WaitExit(10000), 0);
  }
  ASSERT_EQ(mkdir(dir.File("inbound").c_str(), 0755), 0);
  const std::vector<std::string> packetNames = {
      "a\x1b]0;x\x07.fen",  // OSC with BEL
      "b\x9b"
      "2J.fen",  // an 8-bit CSI
      "c\xc2\x9b"
      "c.fen",              // a CSI written as UTF-8
      "d caf\xc3\xa9.fen",  // UTF-8 e acute
      "e caf\xe9.fen",      // Latin-1 e acute, no UTF-8
      "f back\\slash.fen",
  };
  for (const std::string& name : packetNames) dir.Write("inbound/" + name, "not a packet");
  const Finished import = RunInOwnDev({"--league-in", "inbound"});
  EXPECT_EQ(import.exitCode, 0) << import.err;

  EXPECT_EQ(daemon.Lines(), std::vector<std::string>{});
  const std::string log = dir.Read("door.log");
  EXPECT_EQ(Utf8Fault(log), "") << log;
  std::vector<std::string> lines;
  std::stringstream stream(log);
  for (std::string line; std::getline(stream, line);) {
    static const std::regex stamp(R"([0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} )");
    EXPECT_TRUE(std::regex_search(line, stamp, std::regex_constants::match_continuous)) << line;
    // The pty's number is the machine's.
    static const std::regex pty("/dev/pts/[0-9]+");
    lines.push_back(std::regex_replace(line.substr(20), pty, "/dev/pts/N"));
  }
  const std::string caller = "node 1 ZO\xc3\xab B\xc2\xa2\\\\\xe2\x94\x80: ";
  const std::string importer = "node 1 (no caller yet): league: bad packet ";
  const std::string why = ": does not end in CR LF";
  const std::vector<std::string> expected = {
      caller +
          "session start: drop file DOOR.SYS, line Standard input and output (pty "
          "/dev/pts/N), speed 38400",
      caller + "session end: quit (exit code 0)",
      importer + "a\\x1b]0;x\\x07.fen" + why,
      importer + "b\\x9b2J.fen" + why,
      importer + "c\\xc2\\x9bc.fen" + why,
      importer + "d caf\xc3\xa9.fen" + why,
      importer + "e caf\\xe9.fen" + why,
      importer + "f back\\\\slash.fen" + why,
  };
  EXPECT_EQ(lines, expected) << log;
}

}  // namespace
