// Start-up and shutdown: the order of a local logon and a maintenance
// session, a remote caller from a DOOR.SYS over the loopback line (speed,
// status colours, /R), the port failure, the line chosen on Linux, the
// sysop's screen decision, the door log, and what the shutdown releases.

#include "door/session/startup.h"

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "door/record/door_log.h"
#include "door/session/caller_line.h"
#include "door/session/command_line.h"
#include "door/session/drop_file_test_helpers.h"
#include "door/session/startup_test_state.h"
#include "door/terminal/charset_probe.h"
#include "door/terminal/local_cursor.h"
#include "platform/ending_mask.h"
#include "platform/local_presenter.h"
#include "platform/waiting.h"
#include "serial/serial_device.h"
#include "serial/test_lines.h"
#include "tests/support/door_files.h"
#include "tests/support/session_shutdown.h"
#include "tests/support/system_log_socket.h"

namespace {

constexpr std::int64_t minute = 60 * 1000;

// A DOOR.SYS of 20 lines: the port, the speed, the caller, the minutes and
// the graphics mode where the BBS writes them.
std::string DoorSys(std::string_view port, std::string_view baud, std::string_view name,
                    std::string_view minutes, std::string_view graphics) {
  DoorSysLines lines;
  lines.port = port;
  lines.speed = baud;
  lines.printer = "N";
  lines.name = name;
  lines.location = "Reedsville, OR";
  lines.phone = "503 555-0100";
  lines.dataPhone = "503 555-0101";
  lines.password = "SECRET";
  lines.timesOn = "12";
  lines.lastDate = "03/06/96";
  lines.secondsLeft = "5160";
  lines.minutesLeft = minutes;
  lines.graphics = graphics;
  lines.lineCount = 20;
  return DoorSysText(lines);
}

class StartupTest : public DoorFixture {
 protected:
  void SetUp() override {
    DoorFixture::SetUp();
    PrepareStartupRun();
  }
  void TearDown() override {
    EndStartupRun();
    DoorFixture::TearDown();
  }

  void Configure(std::initializer_list<std::string_view> lines) {
    dir.Write("DEZADU.CTL", DosLines(lines));
  }
  // Start-up as the program's entry runs it, with these parameters.
  void Start(const std::vector<std::string>& parameters = {}) {
    StartDoor(DoorSession{}.programName.View(), "DEZADU.CTL", ReadCommandLine(parameters),
              multitasker, out, keys);
  }
  // A remote caller from DOOR.SYS in the current directory.
  void StartRemote(std::initializer_list<std::string_view> extraConfig = {},
                   std::string_view graphics = "GR", std::string_view baud = "38400",
                   std::vector<std::string> parameters = {}) {
    std::vector<std::string_view> lines{"BBSTYPE DOORSYS"};
    lines.insert(lines.end(), extraConfig.begin(), extraConfig.end());
    std::string text;
    for (std::string_view l : lines) text += std::string(l) + "\r\n";
    dir.Write("DEZADU.CTL", text);
    dir.Write("DOOR.SYS", DoorSys("COM1:", baud, "wren halloway", "45", graphics));
    Start(std::move(parameters));
  }

  // The environment code the program's entry found.
  std::uint8_t multitasker = 0;
  TempDir dir;
  ScopedWorkingDirectory inDir{dir.Path()};
};

TEST_F(StartupTest, ALocalLogonCountsTheTypingTimeAndOpensNothing) {
  Configure({"SYSOPFIRST Heron"});
  // The name is typed five minutes after the door was started.
  clock.At(5 * minute, [] { LocalKeyboardFeed("wren halloway\r"); });
  Start();
  EXPECT_EQ(Session().entryMs, FakeClock::monotonicOrigin) << "entry is before the typing";
  EXPECT_GE(clock.Elapsed(), 5 * minute);
  EXPECT_EQ(Session().callerFirstName.Str(), "WREN");
  EXPECT_EQ(Session().callerLastName.Str(), "HALLOWAY");
  EXPECT_TRUE(Session().localMode);
  EXPECT_FALSE(line.opened);
  EXPECT_FALSE(Session().portConfigured);
  EXPECT_TRUE(line.sent.empty());
  EXPECT_EQ(out.textFore, 7);
  EXPECT_EQ(out.textBack, 0);
  EXPECT_EQ(Session().timeAdjust, 0);
  EXPECT_NE(ConsoleRowReading("No Multiplexer Detected"), 0);
  // The window leaves the status row alone.
  EXPECT_EQ(localConsole.windowBottom, 24);
}

TEST_F(StartupTest, TheMaintenanceSessionNeedsNoKeysAndNoLine) {
  Configure({"BBSTYPE DOORSYS", "MAXTIME 60"});
  Start({"/F"});
  EXPECT_EQ(Session().callerFirstName.Str(), "SYSTEM");
  EXPECT_EQ(Session().callerLastName.Str(), "MAINTENANCE");
  EXPECT_EQ(Session().minutesLeft, 60);
  EXPECT_EQ(Session().graphicsLevel, 3);
  EXPECT_TRUE(Session().localMode);
  EXPECT_FALSE(line.opened);
  EXPECT_TRUE(line.sent.empty());  // level 3, but nobody to send the status colours to
  EXPECT_EQ(clock.Elapsed(), 0);
}

// Whatever a session held before, start-up begins from a fresh one.
TEST_F(StartupTest, StartUpDefaultsAreSetBeforeTheConfiguration) {
  ChangeSession([&](DoorSession& s) {
    s.nodeNumber = 9;
    s.configuration.statusFore = 2;
    s.configuration.statusBack = 2;
    s.configuration.ripLocally = true;
    s.commPort = 3;
    s.helpLineShown = true;
    s.chatActive = true;
    s.statusRedraw = false;
    s.configuration.remoteOnStdio = true;
  });
  Configure({});
  Start({"/F"});
  EXPECT_EQ(Session().nodeNumber, 1);
  EXPECT_EQ(Session().configuration.statusFore, 7);
  EXPECT_EQ(Session().configuration.statusBack, 1);
  EXPECT_FALSE(Session().configuration.ripLocally);
  EXPECT_EQ(Session().graphicsLevel, 3);  // /R was not given this time
  EXPECT_EQ(Session().commPort, 0);
  EXPECT_FALSE(Session().helpLineShown);
  EXPECT_FALSE(Session().chatActive);
  EXPECT_TRUE(Session().statusRedraw);
  EXPECT_FALSE(Session().configuration.remoteOnStdio);
}

TEST_F(StartupTest, InAnEmptyDirectoryTheDoorStartsAsALocalLogon) {
  LocalKeyboardFeed("\r");
  Start();
  EXPECT_EQ(Session().callerFirstName.Str(), "ALDER");
  EXPECT_EQ(Session().callerLastName.Str(), "MOSSEL");
  EXPECT_EQ(localConsole.bellsRung, 4);  // the missing-file message was framed
  EXPECT_EQ(clock.Elapsed(), 2000);
}

TEST_F(StartupTest, SlashRGivesALocalSessionRipLevelOnly) {
  Configure({});
  LocalKeyboardFeed("\r");
  Start({"/R"});
  EXPECT_EQ(Session().graphicsLevel, 5);
  StartRemote({}, "GR", "38400", {"/R"});
  EXPECT_EQ(Session().graphicsLevel, 3);
}

TEST_F(StartupTest, ARemoteCallerIsOpenedAtTheCallersSpeed) {
  StartRemote();
  EXPECT_FALSE(Session().localMode);
  EXPECT_TRUE(line.opened);
  EXPECT_EQ(line.openedPort, 1);
  EXPECT_EQ(line.speed, 38400);
  EXPECT_TRUE(Session().portConfigured);
  EXPECT_EQ(Session().callerFirstName.Str(), "WREN");
}

TEST_F(StartupTest, TheSpeedSetIsTheLockedOneOrTheCallers) {
  const struct {
    const char* what;
    const char* lockBaud;
    const char* dropFileBaud;
    std::int32_t speed;
  } cases[] = {
      {"locked", "LOCKBAUD 115200", "2400", 115200},
      {"the caller's", "LOCKBAUD 0", "2400", 2400},
      {"a caller's speed of 0 is set as 0", "LOCKBAUD 0", "0", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    line = LoopbackLine{};
    StartRemote({c.lockBaud}, "GR", c.dropFileBaud);
    EXPECT_EQ(line.speed, c.speed);
  }
}

TEST_F(StartupTest, ALevelThreeCallerGetsTheStatusColours) {
  StartRemote();
  EXPECT_EQ(line.sent.rfind("\x1b[44m", 0), 0u);  // light grey on blue
  line = LoopbackLine{};
  StartRemote({"STATFORE 14", "STATBACK 4"});
  EXPECT_EQ(line.sent.rfind("\x1b[1;33m\x1b[41m", 0), 0u);  // yellow on red
  // A RIP caller (level 5) gets no such sequence.
  line = LoopbackLine{};
  StartRemote({"STATFORE 14", "STATBACK 4"}, "RIP");
  EXPECT_EQ(Session().graphicsLevel, 5);
  EXPECT_EQ(line.sent.find("33m"), std::string::npos);
  EXPECT_EQ(line.sent.find("41m"), std::string::npos);
}

TEST_F(StartupTest, NamesAreUpperCasedAndCut) {
  Configure({"BBSTYPE DOORSYS"});
  dir.Write("DOOR.SYS",
            DoorSys("COM1:", "38400", "wren abcdefghijklmnopqrstuvwxyzabcdefghij", "45", "GR"));
  Start();
  EXPECT_EQ(Session().callerFirstName.Str(), "WREN");
  EXPECT_EQ(Session().callerLastName.Str(), "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD");
}

TEST_F(StartupTest, TheLineSettingsReachTheSerialComponent) {
  // COM2's device is a pty here, so that the serial device can be opened.
  TestPty pty;
  ASSERT_FALSE(pty.slavePath.empty());
  const std::string comDevice = "COMDEVICE 2 " + pty.slavePath;
  StartRemote({"PORT2 2E8 5", comDevice, "UTF8"});
  EXPECT_EQ(Session().configuration.portBase[1], 0x2E8);
  EXPECT_EQ(Session().configuration.portIrq[1], 5);
  EXPECT_EQ(out.Encoding(), LineEncoding::utf8);

  // The serial device chosen for port 2 opens COMDEVICE's path.
  SelectCallerLine(CallerLine::serialDevice, Session().configuration, 2, DropFileCaller{});
  OpenPort(2);
  EXPECT_TRUE(portOpenOk);
  EXPECT_EQ(LineIdentity(), "Serial device " + pty.slavePath);
  ClosePort();
  SelectBackEnd(&line);
}

TEST_F(StartupTest, TheMultitaskerCodeFiveBecomesSixUnlessW) {
  Configure({});
  multitasker = 5;
  Start({"/F"});
  EXPECT_EQ(Session().multitasker, 6);
  Start({"/F", "/W"});
  EXPECT_EQ(Session().multitasker, 5);
}

TEST_F(StartupTest, StdioOrConnectMakeADropFileSessionRemote) {
  // DOOR.SYS says COM0: (local); STDIO puts the caller on the line anyway.
  Configure({"BBSTYPE DOORSYS", "STDIO"});
  dir.Write("DOOR.SYS", DoorSys("COM0:", "0", "wren halloway", "45", "GR"));
  Start();
  EXPECT_FALSE(Session().localMode);
  EXPECT_TRUE(line.opened);
  // The local logon stays local whatever the line settings.
  line = LoopbackLine{};
  LocalKeyboardFeed("\r");
  Start({"/L", "--connect", "bbs.example:2323"});
  EXPECT_TRUE(Session().localMode);
  EXPECT_FALSE(line.opened);
}

struct FailureCase {
  const char* what;
  const char* driver;  // configuration line
  std::vector<std::string> lines;
};

const FailureCase failureCases[] = {
    {"internal UART: an empty line only", "", {}},
    {"FOSSIL",
     "FOSSIL",
     {"Fossil was not initialized properly! You should change to INTERNAL",
      "communications routines."}},
    {"DigiBoard", "DIGI", {"DigiDriver was not initialized properly!"}},
};

TEST_F(StartupTest, APortThatDoesNotOpenEndsTheDoorAfterThreeSeconds) {
  for (const FailureCase& c : failureCases) {
    SCOPED_TRACE(c.what);
    ConsoleReset();
    ResetProgramEnd();
    line = LoopbackLine{};
    line.openResult = false;
    const std::int64_t before = clock.Elapsed();
    EXPECT_EQ(ShutdownCodeOf([&] { StartRemote({c.driver}); }), 0);
    EXPECT_EQ(clock.Elapsed() - before, 3000);
    // Row 1 is the DOOR.SYS reader's line; the empty line follows.
    EXPECT_EQ(ConsoleRowTrimmed(1), "Opening \"DOOR.SYS\".");
    EXPECT_EQ(ConsoleRowTrimmed(2), "");
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(ConsoleRowTrimmed(3 + static_cast<int>(i)), c.lines[i]);
    }
    EXPECT_EQ(ConsoleRowTrimmed(3 + static_cast<int>(c.lines.size())), "");
    // The speed was set even so; the shutdown waited for output but closed
    // nothing, since nothing was open.
    EXPECT_EQ(line.speed, 38400);
    EXPECT_EQ(line.flushes, 1);
    EXPECT_FALSE(line.closed);
    EXPECT_FALSE(Session().portConfigured);
    EXPECT_EQ(ConsoleRowReading("No Multiplexer Detected"), 0) << "start-up went on";
  }
}

TEST_F(StartupTest, ASerialDeviceThatCannotBeOpenedIsAPortFailure) {
  // The real selection: COM1 is a device path that does not exist.
  KeepSelectedLineForTests(false);
  const std::string missing = dir.File("no-such-tty");
  CaughtSystemLog systemLog(dir.File("log.sock"));
  EXPECT_EQ(ShutdownCodeOf([&] { StartRemote({"COMDEVICE 1 " + missing, "LOGFILE fen.log"}); }), 0);
  EXPECT_FALSE(portOpenOk);
  EXPECT_EQ(ConsoleRowTrimmed(2), "");
  const std::string log = dir.Read("fen.log");
  EXPECT_NE(log.find("port failure: Serial device " + missing), std::string::npos) << log;
  EXPECT_NE(log.find("session end: port failure (exit code 0)"), std::string::npos) << log;
  // The failure is an error line of the system log as well; the end is not.
  const std::vector<std::string> systemLines = systemLog.Lines();
  ASSERT_EQ(systemLines.size(), 1u);
  EXPECT_NE(systemLines[0].find("port failure: Serial device " + missing), std::string::npos)
      << systemLines[0];
}

TEST_F(StartupTest, TheDoorLogNamesTheStartAndTheEnd) {
  const struct {
    const char* what;
    int code;
    void (*end)(int code);
    int signal;  // received before the end (0: none)
    const char* logged;
  } cases[] = {
      {"the game's quit", 0, [](int) { EndSession(EndReason::quit); }, 0,
       "session end: quit (exit code 0)"},
      {"a fault's code", 5, [](int code) { EndWithFault(code); }, 0,
       "session end: error (exit code 5)"},
      {"a guard's reason", 0, [](int) { EndSession(EndReason::carrierLost); }, 0,
       "session end: carrier lost (exit code 0)"},
      // A signal that ended the door at a wait point is named, not taken
      // for the game's quit.
      {"SIGTERM", 0, [](int) { PassWaitPoint(); }, SIGTERM,
       "session end: terminated by signal 15 (exit code 0)"},
      {"SIGINT", 0, [](int) { PassWaitPoint(); }, SIGINT,
       "session end: terminated by signal 2 (exit code 0)"},
      {"SIGHUP", 0, [](int) { EndOnHangup(); }, SIGHUP, "session end: carrier lost (exit code 0)"},
      {"a reason decided before the signal stands", 0,
       [](int) {
         DecideEnd(EndReason::idleTimeOut);
         PassWaitPoint();
       },
       SIGTERM, "session end: idle time-out (exit code 0)"},
  };
  InstallSignalHandlers();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProgramEnd();
    std::filesystem::remove(dir.File("fen.log"));
    Configure({"LOGFILE fen.log"});
    Start({"/F"});
    if (c.signal != 0) raise(c.signal);
    EXPECT_EQ(ShutdownCodeOf([&] { c.end(c.code); }), c.code);
    const std::string log = dir.Read("fen.log");
    EXPECT_NE(log.find("SYSTEM MAINTENANCE: session start: drop file maintenance, line local, "
                       "speed 0\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(std::string(c.logged) + "\n"), std::string::npos) << log;
  }
  for (const int signalNumber : {SIGHUP, SIGTERM, SIGINT, SIGPIPE}) signal(signalNumber, SIG_DFL);
}

// A caller's name is the BBS's text: it is made printable where it is read
// (its control bytes "?"), so no screen, record or log gets them, and the
// log has its CP437 as UTF-8 (0xC4 is U+2500) with the backslash doubled.
TEST_F(StartupTest, TheCallersNameIsMadePrintableAndTheLogHasItAsUtf8) {
  Configure({"BBSTYPE DOORSYS", "LOGFILE fen.log"});
  dir.Write("DOOR.SYS", DoorSys("COM0:", "0", "ivy \x1b[2J\x1b]0;t\x07\\\x7f\x01\xc4", "45", "GR"));
  Start();
  EXPECT_EQ(Session().callerFirstName.Str(), "IVY");
  EXPECT_EQ(Session().callerLastName.Str(), "?[2J?]0;T?\\??\xc4");
  std::string log = dir.Read("fen.log");
  EXPECT_NE(log.find("IVY ?[2J?]0;T?\\\\??\xe2\x94\x80: session start"), std::string::npos) << log;
  log.pop_back();  // the line's own end
  for (const char c : log) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << "raw byte " << int{byte} << " in " << log;
  }
}

// With no one at the local keyboard (standard input not a terminal) a local
// session could only wait for good: the door says so and ends at once.
TEST_F(StartupTest, ALocalSessionWithoutATerminalEndsAtOnce) {
  LocalKeyboardScripted(false);
  for (const bool logon : {true, false}) {
    SCOPED_TRACE(logon ? "the local logon" : "a local DOOR.SYS");
    ResetProgramEnd();
    std::filesystem::remove(dir.File("fen.log"));
    if (logon) {
      Configure({"LOGFILE fen.log"});
    } else {
      Configure({"BBSTYPE DOORSYS", "LOGFILE fen.log"});
      dir.Write("DOOR.SYS", DoorSys("COM0:", "0", "wren halloway", "45", "GR"));
    }
    const std::int64_t start = clock.Elapsed();
    EXPECT_EQ(ShutdownCodeOf([&] { Start(); }), 0);
    EXPECT_EQ(clock.Elapsed(), start);
    const std::string log = dir.Read("fen.log");
    EXPECT_NE(log.find("error: no terminal for a local session"), std::string::npos) << log;
    EXPECT_NE(log.find("session end: no terminal (exit code 0)"), std::string::npos) << log;
    EXPECT_EQ(ConsoleRowReading("Local Logon"), 0) << "the logon was shown";
  }
}

// The configuration is the session's before its fault is reported: an error
// of the file, or of the drop file it names, reaches the file's LOGFILE with
// the node of /N, and so does the session's end.
TEST_F(StartupTest, AStartUpErrorIsLoggedWithTheConfiguredLogAndNode) {
  const struct {
    const char* what;
    std::vector<std::string> configuration;
    const char* logged;
    const char* reason;
  } cases[] = {
      {"an invalid line before LOGFILE",
       {"BBSTYPE NOSUCH", "LOGFILE fen.log"},
       "node 5 (no caller yet): error: Invalid parameter: line 1: BBSTYPE NOSUCH\n",
       "invalid configuration"},
      {"a missing drop file",
       {"BBSTYPE DOORSYS", "LOGFILE fen.log"},
       "node 5 (no caller yet): error: Cannot load DOOR.SYS: ",
       "drop file missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProgramEnd();
    std::filesystem::remove(dir.File("fen.log"));
    std::string text;
    for (const std::string& l : c.configuration) text += l + "\r\n";
    dir.Write("DEZADU.CTL", text);
    EXPECT_EQ(ShutdownCodeOf([&] { Start({"/N5"}); }), 0);
    const std::string log = dir.Read("fen.log");
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    EXPECT_NE(log.find("node 5 (no caller yet): session end: " + std::string(c.reason) +
                       " (exit code 0)\n"),
              std::string::npos)
        << log;
  }
}

TEST_F(StartupTest, TheDoorLogNamesARemoteLine) {
  StartRemote({"LOGFILE fen.log"});
  EXPECT_NE(dir.Read("fen.log").find(
                "session start: drop file DOOR.SYS, line Loopback test line, speed 38400"),
            std::string::npos);
}

// CHARSET AUTO asks a remote ANSI caller's terminal before anything else is
// sent: what it answers (or that it does not) chooses the sink's encoding,
// the probe's letter is erased, the log's start line says what was chosen,
// and keys typed meanwhile are read afterwards, in order.
TEST_F(StartupTest, CharsetAutoAsksTheCallersTerminal) {
  const std::string esc = "\x1b";
  const struct {
    const char* what;
    std::vector<std::pair<std::int64_t, std::string>> replies;  // at ms, bytes
    LineEncoding encoding;
    const char* logged;
    std::string keys;  // read after start-up, in order
    std::int64_t waitedAtLeast;
    std::int64_t waitedAtMost;
  } cases[] = {
      {"a UTF-8 terminal",
       {{120, esc + "[1;2R"}},
       LineEncoding::utf8,
       "charset UTF-8 (probed)",
       "",
       120,
       120},
      {"a CP437 terminal, the answer split across reads",
       {{100, esc + "[1"}, {300, ";3R"}},
       LineEncoding::cp437,
       "charset CP437 (probed)",
       "",
       300,
       300},
      {"keys typed before and after the answer",
       {{50, "ih"}, {200, esc + "[1;"}, {250, "2Rq"}},
       LineEncoding::utf8,
       "charset UTF-8 (probed)",
       "ihq",
       250,
       250},
      {"no answer",
       {},
       LineEncoding::cp437,
       "charset CP437 (no answer)",
       "",
       probeReplyMs,
       probeReplyMs + 10},
      {"an answer that never ends, and a key",
       {{100, "n" + esc + "[1;2"}},
       LineEncoding::cp437,
       "charset CP437 (no answer)",
       "n",
       probeReplyMs,
       probeReplyMs + 10},
      {"a garbled answer and an overlong one before the right one",
       {{100, esc + "[1;2Q"},
        {150, esc + "[1;" + std::string(20, '9') + "R"},
        {200, esc + "[1;2R"}},
       LineEncoding::utf8,
       "charset UTF-8 (probed)",
       "",
       200,
       200},
      {"an arrow key before the answer",
       {{50, esc + "[A"}, {100, esc + "[1;3R"}},
       LineEncoding::cp437,
       "charset CP437 (probed)",
       std::string(1, static_cast<char>(keyCode::up)),
       100,
       100},
      {"an answer for another row",
       {{100, esc + "[5;2R"}},
       LineEncoding::cp437,
       "charset CP437 (probed)",
       "",
       100,
       100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UseSession(DoorSession{});
    out = DoorSink();
    keys = KeyLoop{};
    line.sent.clear();
    line.input.clear();
    std::filesystem::remove(dir.File("fen.log"));
    const std::int64_t started = clock.Elapsed();
    for (const auto& [ms, bytes] : c.replies) {
      clock.At(started + ms, [this, text = bytes] { line.Feed(text); });
    }
    StartRemote({"CHARSET AUTO", "LOGFILE fen.log"});
    const std::int64_t waited = clock.Elapsed() - started;
    EXPECT_GE(waited, c.waitedAtLeast);
    EXPECT_LE(waited, c.waitedAtMost);
    EXPECT_EQ(out.Encoding(), c.encoding);
    // The probe comes first and is erased right after its answer.
    EXPECT_EQ(line.sent.rfind(ProbeRequest() + ProbeErasure(), 0), 0u) << line.sent;
    EXPECT_EQ(Session().probedCharset.Str(), c.encoding == LineEncoding::utf8 ? "UTF-8" : "CP437");
    EXPECT_NE(dir.Read("fen.log").find("speed 38400, " + std::string(c.logged) + "\n"),
              std::string::npos)
        << dir.Read("fen.log");
    std::string read;
    while (KeyWaiting(keys, Session())) read += static_cast<char>(ReadKey(out, keys, Session()));
    EXPECT_EQ(read, c.keys);
  }
}

// Without AUTO, and with AUTO where there is no terminal to ask (a local
// session, a caller the drop file marks as plain text), nothing is asked.
TEST_F(StartupTest, CharsetAutoAsksNoOneElse) {
  const struct {
    const char* what;
    const char* charset;
    const char* graphics;
    std::vector<std::string> parameters;
    LineEncoding encoding;
    const char* logged;  // after the speed; empty: nothing
  } cases[] = {
      {"the default", "", "GR", {}, LineEncoding::cp437, ""},
      {"CHARSET CP437", "CHARSET CP437", "GR", {}, LineEncoding::cp437, ""},
      {"CHARSET UTF8", "CHARSET UTF8", "GR", {}, LineEncoding::utf8, ", charset UTF-8"},
      {"--utf8", "", "GR", {"--utf8"}, LineEncoding::utf8, ", charset UTF-8"},
      {"a plain-text caller",
       "CHARSET AUTO",
       "NG",
       {},
       LineEncoding::cp437,
       ", charset CP437 (not asked)"},
      {"a local session", "CHARSET AUTO", "GR", {"/F"}, LineEncoding::cp437, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UseSession(DoorSession{});
    out = DoorSink();
    line.sent.clear();
    std::filesystem::remove(dir.File("fen.log"));
    const std::int64_t started = clock.Elapsed();
    StartRemote({c.charset, "LOGFILE fen.log"}, c.graphics, "38400", c.parameters);
    EXPECT_EQ(clock.Elapsed(), started);
    EXPECT_EQ(line.sent.find("\x1b[6n"), std::string::npos) << line.sent;
    EXPECT_EQ(out.Encoding(), c.encoding);
    EXPECT_TRUE(Session().probedCharset.Empty());
    const std::string log = dir.Read("fen.log");
    const std::size_t start = log.find("session start: ");
    ASSERT_NE(start, std::string::npos) << log;
    const std::string startLine = log.substr(start, log.find('\n', start) - start);
    if (Session().localMode) {
      EXPECT_EQ(startLine.find("charset"), std::string::npos) << startLine;
    } else {
      EXPECT_EQ(startLine.substr(startLine.find("speed 38400") + 11), c.logged);
    }
  }
}

// A hang-up or a termination while the probe waits ends the session at once.
TEST_F(StartupTest, TheProbesWaitEndsAtAHangUpOrATermination) {
  InstallSignalHandlers();
  const struct {
    const char* what;
    std::function<void(LoopbackLine&)> ending;
    std::string reason;
  } cases[] = {
      {"a hang-up", [](LoopbackLine& l) { l.DropCarrier(); }, "carrier lost"},
      // Start-up holds the ending signals; a real wait's mask lets one in at
      // once, which the fake clock's wait does not, so the event does it.
      {"SIGTERM",
       [](LoopbackLine&) {
         raise(SIGTERM);
         LetPendingEndingsIn();
       },
       "terminated by signal 15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ResetProgramEnd();
    UseSession(DoorSession{});
    line.carrier = true;
    const std::int64_t started = clock.Elapsed();
    clock.At(started + 200, [&] { c.ending(line); });
    EXPECT_EQ(EndLineOf([&] { StartRemote({"CHARSET AUTO"}); }),
              "session end: " + c.reason + " (exit code 0)");
    EXPECT_LT(clock.Elapsed() - started, probeReplyMs);
  }
  for (const int signalNumber : EndingSignals()) signal(signalNumber, SIG_DFL);
}

TEST_F(StartupTest, ShutdownReleasesTheLineAndPutsTheScreenBack) {
  StartRemote();
  ConsoleSetVideoMode(1);
  HideLocalCursor();
  EXPECT_EQ(ShutdownCodeOf([] { EndSession(EndReason::quit); }), 0);
  EXPECT_EQ(line.flushes, 1);
  EXPECT_TRUE(line.closed);
  EXPECT_FALSE(Session().portConfigured);
  EXPECT_EQ(localConsole.videoMode, 3);
  EXPECT_TRUE(localConsole.cursorVisible);
}

TEST_F(StartupTest, XfossilLeavesThePortOpenAtExit) {
  StartRemote({"XFOSSIL"});
  EXPECT_EQ(ShutdownCodeOf([] { EndSession(EndReason::quit); }), 0);
  EXPECT_EQ(line.flushes, 1);
  EXPECT_FALSE(line.closed);
}

TEST_F(StartupTest, ALocalSessionReleasesNothing) {
  Configure({});
  Start({"/F"});
  EXPECT_EQ(ShutdownCodeOf([] { EndSession(EndReason::quit); }), 0);
  EXPECT_EQ(line.flushes, 0);
  EXPECT_FALSE(line.closed);
}

TEST_F(StartupTest, AnInvalidParameterStillRunsTheShutdown) {
  Configure({"BBSTYPE MAXIMUS"});
  ConsoleSetVideoMode(7);
  EXPECT_EQ(ShutdownCodeOf([this] { Start(); }), 0);
  // The mode found at start-up is put back.
  EXPECT_EQ(localConsole.videoMode, 7);
  ConsoleSetVideoMode(3);
}

// The line each setting chooses, for a session as the drop file left it.
struct LineCase {
  const char* what;
  std::uint8_t bbsType;
  bool localMode;
  bool useStdio, remoteOnStdio, deviceKeepsSpeed;
  const char* connect;
  int commType, handle;
  CallerLine chosen;
};

const LineCase lineCases[] = {
    {"a local session has none", 11, true, true, true, false, "h:1", -1, -1, CallerLine::local},
    {"a connect-back target comes first", 11, false, true, true, true, "h:1", -1, -1,
     CallerLine::connectBack},
    {"DOOR32.SYS telnet without a handle", 15, false, false, false, false, "", 2, -1,
     CallerLine::standardIo},
    {"DOOR32.SYS telnet with a closed descriptor", 15, false, false, false, true, "", 2, 987,
     CallerLine::standardIo},
    {"DOOR32.SYS serial", 15, false, false, false, false, "", 1, 1, CallerLine::serialDevice},
    {"STDIO", 11, false, true, false, true, "", -1, -1, CallerLine::standardIo},
    {"FOSSIL before DIGI", 11, false, false, true, true, "", -1, -1, CallerLine::standardIo},
    {"DIGI", 11, false, false, false, true, "", -1, -1, CallerLine::digiBoard},
    {"the serial device by default", 11, false, false, false, false, "", -1, -1,
     CallerLine::serialDevice},
};

TEST_F(StartupTest, TheCallersLineIsChosenFromTheSettings) {
  for (const LineCase& c : lineCases) {
    SCOPED_TRACE(c.what);
    DoorConfiguration configuration;
    configuration.bbsType = c.bbsType;
    configuration.useStdio = c.useStdio;
    configuration.remoteOnStdio = c.remoteOnStdio;
    configuration.deviceKeepsSpeed = c.deviceKeepsSpeed;
    configuration.connectTarget = c.connect;
    DropFileCaller caller;
    if (c.commType >= 0) caller.door32CommType = c.commType;
    if (c.handle >= 0) caller.door32Handle = c.handle;
    EXPECT_EQ(ChooseCallerLine(configuration, c.localMode, caller), c.chosen);
  }
}

TEST_F(StartupTest, WhenTheSettingsForceARemoteSessionAndFreeTheSysopsTerminal) {
  const struct {
    const char* what;
    std::uint8_t bbsType;
    bool useStdio, remoteOnStdio;
    const char* connect;
    bool forcedRemote, terminalFree;
  } cases[] = {
      {"a plain drop file", 11, false, false, "", false, true},
      {"STDIO with a drop file", 11, true, false, "", true, false},
      {"FOSSIL with a drop file", 11, false, true, "", false, false},
      {"a connect-back with a drop file", 11, false, false, "h:1", true, true},
      {"DOOR32.SYS waits for its drop file", 15, false, false, "", false, false},
      {"the local logon with STDIO", 1, true, true, "h:1", false, true},
      {"the maintenance session with STDIO", 0, true, false, "", false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DoorConfiguration configuration;
    configuration.bbsType = c.bbsType;
    configuration.useStdio = c.useStdio;
    configuration.remoteOnStdio = c.remoteOnStdio;
    configuration.connectTarget = c.connect;
    EXPECT_EQ(LineForcedRemote(configuration), c.forcedRemote);
    EXPECT_EQ(SysopTerminalFreeBeforeDropFile(configuration), c.terminalFree);
  }
}

}  // namespace
