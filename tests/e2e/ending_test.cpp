// How a door ends when its caller or the BBS goes away, in every state from
// start-up to shutdown: a table of state x ending. The endings are SIGHUP,
// the line or terminal closed (pty master closed, a pipe's end of input, a
// socket closed) and SIGTERM to the process group; the sides are a local
// session on its pty, and remote callers on standard input and output (a
// pty or pipes) and on a telnet socket. Each time the door must be gone
// within a second, with no process left, having used next to no processor
// in its last second, with DEZADU.DAT in whole records and the door log's
// end line naming the reason. A second table holds a caller who does not
// read: keys typed ahead and left unread, and a line that does not drain in
// the middle of a round, ended by every signal that ends a process. While
// another process holds the lock on DEZADU.DAT (at start-up, at the save) the
// door ends as quickly, leaving the records as they were.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/record_reader.h"
#include "tests/e2e/session_steps.h"
#include "tests/e2e/telnet_client.h"
#include "tests/support/door_files.h"
#include "tests/support/temp_dir.h"

namespace {

enum class Side { local, stdioPty, stdioPipe, socket, serialDevice };
enum class Ending {
  hangUpSignal,
  lineClosed,
  terminate,
  // The reader of the door's standard output goes (a pipe), its input stays.
  outputReaderGone,
  // Signals to the door's process that end it as SIGTERM does.
  interrupt,
  quitSignal,
  user1,
  user2,
  alarm,
};
enum class State {
  missingConfiguration,
  dropFileError,
  portFailure,
  localLogon,
  ansiNotice,
  intro,
  menu,
  instructions,
  highScores,
  round,
  resultBox,
  shutdownScreen,
  chat,
  timeUp,
  // The caller has typed 10 000 keys at the menu and reads nothing more.
  keysTypedAhead,
  // The caller stopped reading in the middle of a round; the door's output
  // fills the line.
  lineStuck,
  lockAtStartUp,  // another process holds DEZADU.DAT's lock from before the start
  lockAtSave,     // ... from the result box on, so the save after it waits
};

const char* SideName(Side side) {
  switch (side) {
    case Side::local:
      return "local";
    case Side::stdioPty:
      return "stdio pty";
    case Side::stdioPipe:
      return "stdio pipe";
    case Side::socket:
      return "socket";
    case Side::serialDevice:
      return "serial device";
  }
  return "?";
}

const char* EndingName(Ending ending) {
  switch (ending) {
    case Ending::hangUpSignal:
      return "SIGHUP";
    case Ending::lineClosed:
      return "line closed";
    case Ending::terminate:
      return "SIGTERM to the group";
    case Ending::outputReaderGone:
      return "output's reader gone";
    case Ending::interrupt:
      return "SIGINT";
    case Ending::quitSignal:
      return "SIGQUIT";
    case Ending::user1:
      return "SIGUSR1";
    case Ending::user2:
      return "SIGUSR2";
    case Ending::alarm:
      return "SIGALRM";
  }
  return "?";
}

// The signal of an ending that is one, sent to the door's process; 0 for
// the others.
int SignalOf(Ending ending) {
  switch (ending) {
    case Ending::interrupt:
      return SIGINT;
    case Ending::quitSignal:
      return SIGQUIT;
    case Ending::user1:
      return SIGUSR1;
    case Ending::user2:
      return SIGUSR2;
    case Ending::alarm:
      return SIGALRM;
    default:
      return 0;
  }
}

// The end line's reason in the door log.
std::string EndReasonOf(Ending ending) {
  if (ending == Ending::terminate) return "terminated by signal 15";
  if (SignalOf(ending) != 0) return "terminated by signal " + std::to_string(SignalOf(ending));
  return "carrier lost";
}

// The terminal a door ran on, as the door left it: canonical mode and echo
// back, as forkpty made it (tcgetattr on the pty's master reads its slave).
bool PutBack(int ptyMaster) {
  termios settings{};
  if (tcgetattr(ptyMaster, &settings) != 0) return false;
  return (settings.c_lflag & ICANON) != 0 && (settings.c_lflag & ECHO) != 0;
}

// Bytes waiting unread at the caller's end of a line.
int Unread(int fd) {
  int waiting = -1;
  ioctl(fd, FIONREAD, &waiting);
  return waiting;
}

// Writes bytes to the door as a caller's terminal would, without waiting
// longer than timeoutMs for a door that does not read (what it leaves
// unread stays unsent); returns the bytes written.
std::size_t SendWithin(int fd, std::string_view bytes, int timeoutMs) {
  const int flags = fcntl(fd, F_GETFL);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const long long deadline = MonotonicMs() + timeoutMs;
  std::size_t sent = 0;
  while (sent < bytes.size() && MonotonicMs() < deadline) {
    pollfd p{fd, POLLOUT, 0};
    if (poll(&p, 1, 20) <= 0) continue;
    const ssize_t n = write(fd, bytes.data() + sent, bytes.size() - sent);
    if (n > 0) sent += static_cast<std::size_t>(n);
    if (n < 0 && errno != EAGAIN && errno != EINTR) break;
  }
  fcntl(fd, F_SETFL, flags);
  return sent;
}

// The caller's end of a door on standard input and output over two pipes:
// what it sends goes into the door's standard input, closing it is the end
// of input.
class PipeCaller : public CallerEnd {
 public:
  PipeCaller(int fromDoor, int toDoor) : CallerEnd(fromDoor, 25, false), toDoor_(toDoor) {}
  ~PipeCaller() override { CloseInput(); }
  void Send(std::string_view bytes) override {
    while (!bytes.empty() && toDoor_ >= 0) {
      const ssize_t n = write(toDoor_, bytes.data(), bytes.size());
      if (n <= 0) return;
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
  }
  void CloseInput() {
    if (toDoor_ >= 0) close(toDoor_);
    toDoor_ = -1;
  }

 private:
  int toDoor_;
};

// One door under test: its directory and files, the process, its terminal
// (the sysop's, or the caller's on standard input and output) and the
// caller's end.
class DoorUnderTest {
 public:
  DoorUnderTest(State state, Side side) : state_(state), side_(side) {}

  ~DoorUnderTest() {
    if (lockFd_ >= 0) close(lockFd_);
  }

  std::string LogPath() const { return dir_.Path() + "/door.log"; }
  // The caller's time in the drop file (before Start).
  void GrantMinutes(int minutes) { minutes_ = minutes; }
  std::string DropDir() const { return dir_.Path() + "/node1"; }
  bool Logged() const { return state_ != State::missingConfiguration; }
  const TempDir& Dir() const { return dir_; }

  // Lays out the files and starts the door.
  void Start() {
    WriteFiles();
    if (state_ == State::lockAtStartUp) LockRecords();
    LaunchSpec run = DoorLaunch(dir_.Path());
    run.env = {"TERM=xterm-256color"};
    if (side_ != Side::local) run.args = {"/P" + DropDir()};
    if (side_ == Side::stdioPipe) {
      int in[2];
      int out[2];
      ASSERT_EQ(pipe2(in, O_CLOEXEC), 0);
      ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
      process_ = ChildProcess::Spawn(run, in[0], out[1], -1);
      close(in[0]);
      close(out[1]);
      pipeCaller_ = std::make_unique<PipeCaller>(out[0], in[1]);
      return;
    }
    if (side_ == Side::socket) {
      const LoopbackPair pair = MakeLoopbackPair();
      if (state_ == State::lineStuck) {
        // A 4 KiB send buffer at the door, and little room at the caller's
        // end: the line is full after a few frames.
        const int small = 4096;
        setsockopt(pair.door, SOL_SOCKET, SO_SNDBUF, &small, sizeof small);
        setsockopt(pair.caller, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
      }
      WriteFileAt(DropDir() + "/DOOR32.SYS", Door32SysText(2, pair.door, "Ivy Reed", minutes_, 1));
      run.keepFds = {pair.door};
      terminal_ = std::make_unique<PtyDoor>(run);
      close(pair.door);
      socketCaller_ = std::make_unique<TelnetClient>(TelnetClient::OnSocket{pair.caller});
      return;
    }
    terminal_ = std::make_unique<PtyDoor>(run);
  }

  pid_t Pid() { return terminal_ ? terminal_->Process().Pid() : process_.Pid(); }
  ChildProcess& Process() { return terminal_ ? terminal_->Process() : process_; }

  // The screen the game's steps are read on: the caller's.
  CallerEnd& Caller() {
    if (pipeCaller_) return *pipeCaller_;
    if (socketCaller_) return *socketCaller_;
    return *terminal_;
  }
  // The door's own terminal: the sysop's for a local or socket session.
  PtyDoor* Terminal() { return terminal_.get(); }

  // Drives the door into its state; false (with what was seen) when it did
  // not get there.
  ::testing::AssertionResult Reach() {
    CallerView view(Caller());
    auto failed = [&](const char* step) {
      return ::testing::AssertionFailure()
             << "no " << step << ":\n"
             << Caller().ScreenText() << (terminal_ ? terminal_->ScreenText() : "");
    };
    switch (state_) {
      case State::missingConfiguration:
        if (!view.WaitForText("is missing!", 10000)) return failed("configuration error");
        return ::testing::AssertionSuccess();
      case State::dropFileError:
        // Shown on the sysop's screen only; the log has it before the pause.
        if (!WaitForLogLine("error: ", 10000)) return failed("drop-file error in the log");
        return ::testing::AssertionSuccess();
      case State::portFailure:
        if (!WaitForLogLine("port failure: ", 10000)) return failed("port failure in the log");
        return ::testing::AssertionSuccess();
      case State::localLogon:
        if (!view.WaitForText("Please enter your name below", 10000)) return failed("logon");
        return ::testing::AssertionSuccess();
      case State::ansiNotice:
        if (!view.WaitForText("requires ANSI color", 10000)) return failed("ANSI notice");
        return ::testing::AssertionSuccess();
      default:
        break;
    }
    if (side_ == Side::local && !LogOnLocally(view, "Ivy Reed")) return failed("logon");
    if (state_ == State::lockAtStartUp) {
      // The start is logged just before the record is looked for.
      if (!WaitForLogLine("session start: ", 10000)) return failed("session start in the log");
      Caller().Drain(300);
      if (view.HasText("P R E S E N T S")) return failed("lock wait (the intro came at once)");
      return ::testing::AssertionSuccess();
    }
    if (!view.WaitForText("P R E S E N T S", 10000)) return failed("intro");
    if (state_ == State::intro) return ::testing::AssertionSuccess();
    if (!PassIntroToMenu(view)) return failed("menu");
    switch (state_) {
      case State::instructions:
        view.Type("i");
        if (!view.WaitForText("GOAL:", 5000)) return failed("instructions");
        break;
      case State::highScores:
        view.Type("h");
        if (!view.WaitForText("H I G H   S C O R E S", 5000)) return failed("high scores");
        break;
      case State::round:
        if (!StartRound(view)) return failed("round");
        break;
      case State::resultBox:
        view.Type("n");
        if (!view.WaitForText("] = Jump", 10000)) return failed("round");
        Caller().Drain(1500);
        view.Type("q");
        if (!view.WaitForText("[= ENTER =]", 5000)) return failed("result box");
        break;
      case State::shutdownScreen:
        view.Type("q");
        if (!view.WaitForText("Shutting Down Game Play ...", 5000)) return failed("shutdown");
        break;
      case State::lockAtSave:
        view.Type("n");
        if (!view.WaitForText("] = Jump", 10000)) return failed("round");
        Caller().Drain(1500);
        view.Type("q");
        if (!view.WaitForText("[= ENTER =]", 5000)) return failed("result box");
        // The save after the result box now waits for the lock.
        LockRecords();
        view.Enter();
        Caller().Drain(300);
        if (view.HasText(menuPrompt)) return failed("lock wait (the menu came at once)");
        break;
      case State::chat: {
        // F2 on the sysop's keyboard, an xterm's key sequence.
        terminal_->Send("\x1bOQ");
        if (!view.WaitForText("The SYSOP wants to chat", 5000)) return failed("chat");
        break;
      }
      case State::keysTypedAhead: {
        // Keys that are no choice, each of which would draw the menu again;
        // from here on the caller reads nothing.
        Caller().Drain(200);
        const std::size_t sent = SendWithin(Caller().Fd(), std::string(10000, 'x'), 3000);
        if (sent < 4000) return failed("keys typed ahead");
        PumpSysop(300);
        return ::testing::AssertionSuccess();
      }
      case State::lineStuck: {
        if (!StartRound(view)) return failed("round");
        // The caller reads nothing more: at fast frames the door's output
        // fills the line within a second or so; once it is full, nothing
        // more arrives in a second.
        int unread = -1;
        for (int second = 0; second < 8; ++second) {
          PumpSysop(1000);
          const int now = Unread(Caller().Fd());
          if (now > 0 && now == unread) return ::testing::AssertionSuccess();
          unread = now;
        }
        return failed("line full");
      }
      default:
        break;
    }
    // The screen is drawn; the door is now in the state's own wait.
    Caller().Drain(200);
    return ::testing::AssertionSuccess();
  }

  void End(Ending ending) {
    if (SignalOf(ending) != 0) {
      kill(Pid(), SignalOf(ending));
      return;
    }
    switch (ending) {
      case Ending::hangUpSignal:
        kill(Pid(), SIGHUP);
        break;
      case Ending::terminate:
        Process().Signal(SIGTERM);
        break;
      case Ending::lineClosed:
        if (pipeCaller_) {
          pipeCaller_->CloseInput();
        } else if (socketCaller_) {
          socketCaller_->Close();
        } else {
          terminal_->Close();
        }
        break;
      case Ending::outputReaderGone:
        pipeCaller_->Close();
        break;
      default:
        break;
    }
  }

  // Reads the sysop's terminal, when it is not the caller's, for a while:
  // only the caller stops reading.
  void PumpSysop(int ms) {
    if (terminal_ && &Caller() != terminal_.get()) {
      terminal_->Drain(ms);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
  }

  // Reads what the door sent to each of its screens for a while.
  void PumpAll(int ms) {
    Caller().Pump(ms);
    if (terminal_ && &Caller() != terminal_.get()) terminal_->Pump(0);
  }

  // DEZADU.DAT as it was when the lock was taken; nothing when no lock is.
  const std::optional<std::string>& LockedRecords() const { return lockedRecords_; }

  bool WaitForLogLine(const std::string& text, int timeoutMs) {
    const long long deadline = MonotonicMs() + timeoutMs;
    while (MonotonicMs() < deadline) {
      if (CountLinesWith(ReadLines(LogPath()), text) > 0) return true;
      Caller().Drain(50);
    }
    return false;
  }

 private:
  // Another process's exclusive lock on the whole of DEZADU.DAT: this test
  // process's, which the door cannot share. (Read first: closing any
  // descriptor of the file would release this process's lock.)
  void LockRecords() {
    const std::string path = dir_.File("DEZADU.DAT");
    if (!std::filesystem::exists(path)) dir_.Write("DEZADU.DAT", "");
    lockedRecords_ = dir_.Read("DEZADU.DAT");
    lockFd_ = open(path.c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    ASSERT_EQ(fcntl(lockFd_, F_SETLK, &lock), 0);
  }

  void WriteFiles() {
    const std::string log = "LOGFILE " + LogPath() + "\r\n";
    // The fastest frames fill a line that does not drain soonest.
    if (state_ == State::lineStuck) dir_.Write("DELAY.TXT", fastFrames);
    std::string doorSys =
        DoorSysText(side_ == Side::local ? "COM0:" : "COM1:", "Ivy Reed", minutes_);
    if (state_ == State::ansiNotice) {
      const std::size_t graphics = doorSys.find("\r\nGR\r\n");
      doorSys.replace(graphics, 6, "\r\nNG\r\n");
    }
    switch (state_) {
      case State::missingConfiguration:
        return;  // nothing: the door says the configuration is missing
      case State::dropFileError:
        // The DOOR.SYS is not there.
        dir_.Write("DEZADU.CTL", "BBSTYPE DOORSYS\r\n" +
                                     std::string(side_ == Side::local ? "" : "STDIO\r\n") + log);
        return;
      case State::portFailure:
        // COM1 is a device that is not there.
        dir_.Write("DEZADU.CTL",
                   "BBSTYPE DOORSYS\r\nCOMDEVICE 1 " + dir_.Path() + "/no-tty\r\n" + log);
        WriteFileAt(DropDir() + "/DOOR.SYS", doorSys);
        return;
      default:
        break;
    }
    if (side_ == Side::socket) {
      dir_.Write("DEZADU.CTL", "BBSTYPE DOOR32\r\n" + log);
    } else if (side_ == Side::local && state_ != State::ansiNotice) {
      dir_.Write("DEZADU.CTL", "BBSTYPE LOCAL\r\n" + log);
    } else {
      dir_.Write("DEZADU.CTL", "BBSTYPE DOORSYS\r\n" +
                                   std::string(side_ == Side::local ? "" : "STDIO\r\n") + log);
      // A local DOOR.SYS reads from the door's directory (no /P).
      WriteFileAt((side_ == Side::local ? dir_.Path() : DropDir()) + "/DOOR.SYS", doorSys);
    }
  }

  State state_;
  Side side_;
  int minutes_ = 30;
  TempDir dir_;
  std::unique_ptr<PtyDoor> terminal_;
  std::unique_ptr<TelnetClient> socketCaller_;
  std::unique_ptr<PipeCaller> pipeCaller_;
  ChildProcess process_;
  int lockFd_ = -1;
  std::optional<std::string> lockedRecords_;
};

// The checks of one ending, on a door that is in its state.
void ExpectEnds(DoorUnderTest& door, Ending ending) {
  const pid_t pid = door.Pid();
  const long long cpuBefore = CpuNanoseconds(pid);
  const long long start = MonotonicMs();
  door.End(ending);
  const bool ended = EndsWithin(pid, 1000);
  const long long took = MonotonicMs() - start;
  EXPECT_TRUE(ended) << "still running after " << took << " ms";
  // Its last second (the wait in its state, then the shutdown): under 1 % of
  // a core, 10 ms of processor time (EndingCpuBoundNs). A loop that polls a
  // hung-up descriptor over and over shows as hundreds of milliseconds here.
  if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(1000 - took));
  const long long cpuAfter = CpuNanoseconds(pid);
  ASSERT_GE(cpuBefore, 0) << "no /proc/" << pid << "/schedstat";
  ASSERT_GE(cpuAfter, 0) << "no /proc/" << pid << "/schedstat after the end";
  EXPECT_LT(cpuAfter - cpuBefore, EndingCpuBoundNs())
      << "processor time in the last second, in nanoseconds";
  EXPECT_EQ(door.Process().WaitExit(2000), 0);
  EXPECT_TRUE(ProcessesUnder(door.Dir().Path()).empty()) << "a process was left behind";
  const StoredRecords records = ReadStoredRecords(door.Dir().File("DEZADU.DAT"));
  EXPECT_TRUE(records.Whole()) << records.bytes << " bytes";
  if (door.LockedRecords()) {
    EXPECT_TRUE(records.bytes == door.LockedRecords()->size() &&
                door.Dir().Read("DEZADU.DAT") == *door.LockedRecords())
        << "DEZADU.DAT written while another process held its lock";
  }
  if (door.Logged()) {
    const std::string reason = EndReasonOf(ending);
    const auto lines = ReadLines(door.LogPath());
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    EXPECT_EQ(CountLinesWith(lines, "session end: "), 1) << text;
    EXPECT_EQ(CountLinesWith(lines, "session end: " + reason + " (exit code 0)"), 1) << text;
  }
}

// A caller who does not read: besides the checks of every ending, the
// record as its rules say (a round in progress is saved on the way out, the
// menu's caller has played none) and the door's terminal put back.
void ExpectEndsUnread(DoorUnderTest& door, Ending ending, bool inRound) {
  ExpectEnds(door, ending);
  const auto player = ReadStoredRecords(door.Dir().File("DEZADU.DAT")).Find("IVY", "REED");
  ASSERT_TRUE(player) << "no record for IVY REED";
  EXPECT_EQ(player->playCount, inRound ? 1 : 0);
  PtyDoor* terminal = door.Terminal();
  if (terminal != nullptr && terminal->Fd() >= 0) {
    EXPECT_TRUE(PutBack(terminal->Fd())) << "the terminal is left raw";
  }
}

struct Row {
  State state;
  Side side;
  std::vector<Ending> endings;
  const char* name;
};

constexpr Ending hup = Ending::hangUpSignal;
constexpr Ending closed = Ending::lineClosed;
constexpr Ending term = Ending::terminate;

// Each state on the sides where it exists; a pipe and a socket only close.
const Row rows[] = {
    {State::missingConfiguration, Side::local, {hup, closed, term}, "MissingConfigurationLocal"},
    {State::dropFileError, Side::local, {hup, closed, term}, "DropFileErrorLocal"},
    {State::dropFileError, Side::stdioPty, {hup, closed, term}, "DropFileErrorStdio"},
    {State::portFailure, Side::serialDevice, {hup, closed, term}, "PortFailure"},
    {State::localLogon, Side::local, {hup, closed, term}, "LocalLogon"},
    {State::ansiNotice, Side::local, {hup, closed, term}, "AnsiNoticeLocal"},
    {State::ansiNotice, Side::stdioPty, {hup, closed, term}, "AnsiNoticeStdio"},
    {State::ansiNotice, Side::stdioPipe, {closed, term}, "AnsiNoticePipe"},
    {State::intro, Side::local, {hup, closed, term}, "IntroLocal"},
    {State::intro, Side::socket, {closed, term}, "IntroSocket"},
    {State::menu, Side::local, {hup, closed, term}, "MenuLocal"},
    {State::menu, Side::stdioPty, {hup, closed, term}, "MenuStdio"},
    {State::menu, Side::stdioPipe, {closed}, "MenuPipe"},
    {State::menu, Side::socket, {closed, hup}, "MenuSocket"},
    {State::instructions, Side::local, {hup, closed, term}, "InstructionsLocal"},
    {State::instructions, Side::stdioPty, {hup, closed, term}, "InstructionsStdio"},
    {State::highScores, Side::local, {hup, closed, term}, "HighScoresLocal"},
    {State::highScores, Side::socket, {closed}, "HighScoresSocket"},
    {State::round, Side::local, {hup, closed, term}, "RoundLocal"},
    {State::round, Side::stdioPty, {hup, closed, term}, "RoundStdio"},
    {State::round, Side::stdioPipe, {closed}, "RoundPipe"},
    {State::round, Side::socket, {closed, term}, "RoundSocket"},
    {State::resultBox, Side::local, {hup, closed, term}, "ResultBoxLocal"},
    {State::resultBox, Side::stdioPty, {hup, closed, term}, "ResultBoxStdio"},
    {State::shutdownScreen, Side::local, {hup, closed, term}, "ShutdownScreenLocal"},
    {State::shutdownScreen, Side::stdioPipe, {closed}, "ShutdownScreenPipe"},
    {State::shutdownScreen, Side::socket, {closed}, "ShutdownScreenSocket"},
    {State::chat, Side::local, {hup, closed, term}, "ChatLocal"},
    {State::chat, Side::socket, {closed, hup, term}, "ChatSocket"},
    {State::lockAtStartUp, Side::local, {hup, term}, "LockAtStartUpLocal"},
    {State::lockAtStartUp, Side::stdioPty, {hup, closed, term}, "LockAtStartUpStdio"},
    {State::lockAtSave, Side::stdioPty, {hup, closed, term}, "LockAtSaveStdio"},
    {State::lockAtSave, Side::socket, {closed, term}, "LockAtSaveSocket"},
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << row.name;
}

class Ends : public ::testing::TestWithParam<Row> {};

TEST_P(Ends, WithinASecond) {
  const Row& row = GetParam();
  for (const Ending ending : row.endings) {
    SCOPED_TRACE(std::string(SideName(row.side)) + ", " + EndingName(ending));
    DoorUnderTest door(row.state, row.side);
    ASSERT_NO_FATAL_FAILURE(door.Start());
    ASSERT_TRUE(door.Reach());
    ExpectEnds(door, ending);
  }
}

INSTANTIATE_TEST_SUITE_P(States, Ends, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           return std::string(info.param.name);
                         });

constexpr Ending interrupt = Ending::interrupt;

// A caller who does not read, on a pty and on a socket (whose line that does
// not drain has a 4 KiB send buffer), each ending in a row of its own.
const Row unreadRows[] = {
    // The menu waits for a key and writes nothing: the output's reader gone
    // is seen there too.
    {State::menu, Side::stdioPipe, {Ending::outputReaderGone}, "MenuPipeOutputReaderGone"},
    {State::keysTypedAhead, Side::stdioPty, {term}, "KeysTypedAheadStdioTerm"},
    {State::keysTypedAhead, Side::stdioPty, {interrupt}, "KeysTypedAheadStdioInt"},
    {State::keysTypedAhead, Side::stdioPty, {hup}, "KeysTypedAheadStdioHup"},
    {State::keysTypedAhead, Side::socket, {term}, "KeysTypedAheadSocketTerm"},
    {State::keysTypedAhead, Side::socket, {closed}, "KeysTypedAheadSocketClosed"},
    {State::lineStuck, Side::stdioPty, {term}, "LineStuckStdioTerm"},
    {State::lineStuck, Side::stdioPty, {interrupt}, "LineStuckStdioInt"},
    {State::lineStuck, Side::stdioPty, {hup}, "LineStuckStdioHup"},
    {State::lineStuck, Side::stdioPty, {Ending::quitSignal}, "LineStuckStdioQuit"},
    {State::lineStuck, Side::stdioPty, {Ending::user1}, "LineStuckStdioUsr1"},
    {State::lineStuck, Side::stdioPty, {Ending::user2}, "LineStuckStdioUsr2"},
    {State::lineStuck, Side::stdioPty, {Ending::alarm}, "LineStuckStdioAlrm"},
    {State::lineStuck, Side::socket, {term}, "LineStuckSocketTerm"},
    {State::lineStuck, Side::socket, {interrupt}, "LineStuckSocketInt"},
    {State::lineStuck, Side::socket, {hup}, "LineStuckSocketHup"},
    {State::lineStuck, Side::socket, {Ending::quitSignal}, "LineStuckSocketQuit"},
    {State::lineStuck, Side::socket, {Ending::user1}, "LineStuckSocketUsr1"},
    {State::lineStuck, Side::socket, {Ending::user2}, "LineStuckSocketUsr2"},
    {State::lineStuck, Side::socket, {Ending::alarm}, "LineStuckSocketAlrm"},
};

class EndsUnread : public ::testing::TestWithParam<Row> {};

TEST_P(EndsUnread, WithinASecond) {
  const Row& row = GetParam();
  for (const Ending ending : row.endings) {
    SCOPED_TRACE(std::string(SideName(row.side)) + ", " + EndingName(ending));
    DoorUnderTest door(row.state, row.side);
    ASSERT_NO_FATAL_FAILURE(door.Start());
    ASSERT_TRUE(door.Reach());
    ExpectEndsUnread(door, ending, row.state == State::lineStuck);
  }
}

INSTANTIATE_TEST_SUITE_P(Callers, EndsUnread, ::testing::ValuesIn(unreadRows),
                         [](const ::testing::TestParamInfo<Row>& info) {
                           return std::string(info.param.name);
                         });

// A local session started with no terminal at all (standard input and
// output /dev/null, as a cron job or a misconfigured BBS would): nobody can
// type at the logon, so the door says so in its log and ends at once.
TEST(EndsWithoutATerminal, ALocalSessionSaysSoAndEndsAtOnce) {
  for (const bool logon : {true, false}) {
    SCOPED_TRACE(logon ? "local logon" : "local DOOR.SYS");
    TempDir dir;
    const std::string log = "LOGFILE " + dir.Path() + "/door.log\r\n";
    if (logon) {
      dir.Write("DEZADU.CTL", "BBSTYPE LOCAL\r\n" + log);
    } else {
      dir.Write("DEZADU.CTL", "BBSTYPE DOORSYS\r\n" + log);
      dir.Write("DOOR.SYS", DoorSysText("COM0:", "Ivy Reed", 30));
    }
    LaunchSpec launch;
    launch.program = FenBinary();
    launch.workdir = dir.Path();
    ChildProcess door = ChildProcess::Spawn(launch);
    EXPECT_EQ(door.WaitExit(1000), 0);
    const auto lines = ReadLines(dir.Path() + "/door.log");
    EXPECT_EQ(CountLinesWith(lines, "error: no terminal for a local session"), 1);
    EXPECT_EQ(CountLinesWith(lines, "session end: no terminal (exit code 0)"), 1);
    EXPECT_TRUE(ProcessesUnder(dir.Path()).empty());
  }
}

// The time's-up message comes after a whole real-time round, so its endings
// run on doors playing side by side, one per side and ending.
TEST(EndsAfterAWholeRound, AtTheTimesUpMessage) {
  const struct {
    Side side;
    Ending ending;
  } doors[] = {
      {Side::local, hup},
      {Side::stdioPty, closed},
      {Side::stdioPipe, closed},
      {Side::socket, term},
  };
  std::vector<std::unique_ptr<DoorUnderTest>> started;
  for (const auto& d : doors) {
    started.push_back(std::make_unique<DoorUnderTest>(State::timeUp, d.side));
    ASSERT_NO_FATAL_FAILURE(started.back()->Start());
  }
  // Every door into its round first, then the minute of play runs for all,
  // each door's screens read all along so that none waits for its line.
  for (std::size_t i = 0; i < started.size(); ++i) {
    CallerView view(started[i]->Caller());
    if (doors[i].side == Side::local) {
      ASSERT_TRUE(LogOnLocally(view, "Ivy Reed")) << started[i]->Caller().ScreenText();
    }
    ASSERT_TRUE(PassIntroToMenu(view)) << started[i]->Caller().ScreenText();
    view.Type("n");
  }
  const long long deadline = MonotonicMs() + 90000;
  for (;;) {
    bool allThere = true;
    for (auto& door : started) {
      door->PumpAll(10);
      allThere = allThere && door->Caller().HasText("Press ENTER ***");
    }
    if (allThere || MonotonicMs() > deadline) break;
  }
  for (std::size_t i = 0; i < started.size(); ++i) {
    SCOPED_TRACE(std::string(SideName(doors[i].side)) + ", " + EndingName(doors[i].ending));
    ASSERT_TRUE(started[i]->Caller().HasText("Press ENTER ***"))
        << started[i]->Caller().ScreenText();
    ExpectEnds(*started[i], doors[i].ending);
  }
}

// A caller who stops reading with one minute left is gone by the time
// limit, however full the line is: the time limit holds while output waits,
// as it does while keys are awaited. A drop file granting one minute keeps
// the wait short; one door per side, side by side.
TEST(EndsAtTheTimeLimit, WhileTheLineDoesNotDrainForAWholeMinute) {
  const Side sides[] = {Side::stdioPty, Side::socket};
  std::vector<std::unique_ptr<DoorUnderTest>> doors;
  for (const Side side : sides) {
    doors.push_back(std::make_unique<DoorUnderTest>(State::lineStuck, side));
    doors.back()->GrantMinutes(1);
  }
  const long long start = MonotonicMs();
  for (auto& door : doors) ASSERT_NO_FATAL_FAILURE(door->Start());
  for (std::size_t i = 0; i < doors.size(); ++i) {
    SCOPED_TRACE(SideName(sides[i]));
    ASSERT_TRUE(doors[i]->Reach());
  }
  // The session's minute runs out 60 s after start-up; the time's-up line
  // break and the shutdown's drain are not waited for on a full line. Only
  // the sysop's terminals are read meanwhile.
  std::vector<long long> endedAt(doors.size(), -1);
  while (MonotonicMs() < start + 66000) {
    bool allEnded = true;
    for (std::size_t i = 0; i < doors.size(); ++i) {
      if (endedAt[i] < 0 && EndsWithin(doors[i]->Pid(), 0)) endedAt[i] = MonotonicMs() - start;
      if (endedAt[i] < 0) {
        allEnded = false;
        doors[i]->PumpSysop(50);
      }
    }
    if (allEnded) break;
  }
  for (std::size_t i = 0; i < doors.size(); ++i) {
    SCOPED_TRACE(SideName(sides[i]));
    DoorUnderTest& door = *doors[i];
    EXPECT_GE(endedAt[i], 59000) << "ended early, or still running 66 s after start";
    EXPECT_EQ(door.Process().WaitExit(2000), 0);
    const auto lines = ReadLines(door.LogPath());
    EXPECT_EQ(CountLinesWith(lines, "session end: time used up (exit code 0)"), 1);
    const auto player = ReadStoredRecords(door.Dir().File("DEZADU.DAT")).Find("IVY", "REED");
    ASSERT_TRUE(player);
    EXPECT_EQ(player->playCount, 1);  // the round in progress is saved on the way out
    EXPECT_TRUE(PutBack(door.Terminal()->Fd())) << "the terminal is left raw";
  }
}

// A lock on DEZADU.DAT that another process keeps far longer than the
// door waits (here for the test's whole length, or until it lets go): the
// door waits 10 s, says so in its log and goes on.
class LongLock {
 public:
  // path's bytes are read before the lock is taken: closing any descriptor
  // of the file would release this process's lock.
  explicit LongLock(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    stored_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    in.close();
    fd_ = open(path.c_str(), O_RDWR | O_CLOEXEC);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    held_ = fd_ >= 0 && fcntl(fd_, F_SETLK, &lock) == 0;
  }
  ~LongLock() { Release(); }
  bool Held() const { return held_; }
  const std::string& Stored() const { return stored_; }
  void Release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_ = -1;
  bool held_ = false;
  std::string stored_;
};

// A caller on standard input and output of a pty, and another player's
// record in DEZADU.DAT.
LaunchSpec LockTestDoor(const TempDir& dir) {
  dir.Write("DEZADU.CTL", "BBSTYPE DOORSYS\r\nSTDIO\r\nLOGFILE " + dir.File("door.log") + "\r\n");
  WriteFileAt(dir.File("node1/DOOR.SYS"), DoorSysText("COM1:", "Ivy Reed", 30));
  std::string record(83, '\0');
  record.replace(0, 5, "\x04MARY");
  record.replace(31, 6, "\x05MARSH");
  record[64] = 40;  // best score
  dir.Write("DEZADU.DAT", record);
  return DoorLaunch(dir.Path(), {"/P" + dir.File("node1")});
}

std::string LogText(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\n";
  return text;
}

TEST(LockHeldLong, AtStartUpTheCallerPlaysUnrecordedAfterTenSeconds) {
  TempDir dir;
  const LaunchSpec launch = LockTestDoor(dir);
  LongLock lock(dir.File("DEZADU.DAT"));
  ASSERT_TRUE(lock.Held());
  const long long start = MonotonicMs();
  PtyDoor door(launch);
  CallerView view(door);
  ASSERT_TRUE(view.WaitForText("P R E S E N T S", 20000)) << door.ScreenText();
  const long long waited = MonotonicMs() - start;
  EXPECT_GE(waited, 10000);
  EXPECT_LT(waited, 15000);
  ASSERT_TRUE(PassIntroToMenu(view)) << door.ScreenText();
  std::string failure;
  ASSERT_TRUE(PlayRound(view, RoundEnd::quitKey, failure)) << failure;
  ASSERT_TRUE(QuitFromMenu(view)) << door.ScreenText();
  EXPECT_EQ(door.WaitExit(10000), 0);

  const auto log = ReadLines(dir.File("door.log"));
  EXPECT_EQ(CountLinesWith(log,
                           "IVY REED: Scores will not be kept: DEZADU.DAT lock not granted within "
                           "10 s"),
            1)
      << LogText(log);
  EXPECT_EQ(CountLinesWith(log, "session end: quit (exit code 0)"), 1) << LogText(log);
  lock.Release();
  EXPECT_TRUE(dir.Read("DEZADU.DAT") == lock.Stored()) << "the caller was recorded";
}

TEST(LockHeldLong, AtASaveThatRoundIsNotStoredAndTheNextSaveIs) {
  TempDir dir;
  PtyDoor door(LockTestDoor(dir));
  CallerView view(door);
  ASSERT_TRUE(PassIntroToMenu(view)) << door.ScreenText();
  view.Type("n");
  ASSERT_TRUE(view.WaitForText("] = Jump", 10000)) << door.ScreenText();
  door.Drain(1000);
  view.Type("q");
  ASSERT_TRUE(view.WaitForText("[= ENTER =]", 5000)) << door.ScreenText();
  {
    LongLock lock(dir.File("DEZADU.DAT"));
    ASSERT_TRUE(lock.Held());
    const long long start = MonotonicMs();
    view.Enter();
    ASSERT_TRUE(view.WaitForText(menuPrompt, 20000)) << door.ScreenText();
    const long long waited = MonotonicMs() - start;
    EXPECT_GE(waited, 10000);
    EXPECT_LT(waited, 15000);
    lock.Release();
    EXPECT_TRUE(dir.Read("DEZADU.DAT") == lock.Stored()) << "written without the lock";
  }
  // The lock is free again: the next round and the quit are stored.
  std::string failure;
  ASSERT_TRUE(PlayRound(view, RoundEnd::quitKey, failure)) << failure;
  ASSERT_TRUE(QuitFromMenu(view)) << door.ScreenText();
  EXPECT_EQ(door.WaitExit(10000), 0);

  const auto log = ReadLines(dir.File("door.log"));
  EXPECT_EQ(CountLinesWith(log,
                           "IVY REED: Round not stored: DEZADU.DAT lock not granted within "
                           "10 s"),
            1)
      << LogText(log);
  EXPECT_EQ(CountLinesWith(log, "Scores will not be kept"), 0) << LogText(log);
  const StoredRecords records = ReadStoredRecords(dir.File("DEZADU.DAT"));
  const auto ivy = records.Find("IVY", "REED");
  ASSERT_TRUE(ivy);
  EXPECT_EQ(ivy->playCount, 2) << "the second round and the quit, not the first round";
  ASSERT_TRUE(records.Find("MARY", "MARSH"));
  EXPECT_EQ(records.Find("MARY", "MARSH")->bestScore, 40);
}

}  // namespace
