// The configuration reader: the file's grammar as a table of lines, the
// keywords with a catch (hex ports, cut widths, COLOR1, flags), the switches
// and long options, the /M file name, the missing-file fallback to DOOR.CTL
// and then to the defaults, and the invalid parameters and unreadable files
// that end the door.

#include "door/session/configuration.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "door/record/door_log.h"
#include "door/session/config_file_name.h"
#include "door/session/drop_file_test_helpers.h"
#include "door/session/startup.h"
#include "door/session/startup_test_state.h"
#include "platform/local_presenter.h"
#include "tests/support/session_shutdown.h"
#include "tests/support/temp_dir.h"

namespace {

std::string StoredConfig(std::string_view name) {
  const std::filesystem::path here(__FILE__);
  const std::filesystem::path path =
      here.parent_path().parent_path().parent_path() / "tests" / "fixtures" / "config" / name;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ConfigurationTest : public DoorFixture {
 protected:
  void TearDown() override {
    // A framed error opens the sysop's screen when the tests run on a terminal.
    PresenterClose();
    DoorFixture::TearDown();
  }
  // Writes DEZADU.CTL (lines ended by CR LF) and reads the configuration
  // with the given command line.
  void Read(std::initializer_list<std::string_view> lines,
            std::vector<std::string> parameters = {}) {
    dir.Write("DEZADU.CTL", DosLines(lines));
    ReadWithout(std::move(parameters));
  }
  // Reads whatever files the directory holds as start-up does: the
  // configuration is taken into the session, then its fault is reported.
  void ReadWithout(const std::vector<std::string>& parameters = {}) {
    const ConfigurationRead read = ReadConfiguration("DEZADU.CTL", ReadCommandLine(parameters));
    ChangeSession([&](DoorSession& s) { TakeConfiguration(s, read.configuration); });
    ReportConfigurationFault(read);
  }
  void FreshSession() {
    UseSession(DoorSession{});
    ConsoleReset();
  }
  // Start-up as the program's entry runs it, with these parameters: its exit
  // code when it ends the program.
  int StartWith(const std::vector<std::string>& parameters) {
    PrepareStartupRun();
    const int code = ShutdownCodeOf([&] {
      StartDoor("The Fen v1.0", "DEZADU.CTL", ReadCommandLine(parameters), 0, out, keys);
    });
    EndStartupRun();
    return code;
  }

  TempDir dir;
  ScopedWorkingDirectory inDir{dir.Path()};
};

std::string Text(int value) {
  return std::to_string(value);
}

struct GrammarCase {
  const char* what;
  const char* line;
  std::function<std::string()> member;
  const char* expected;
};

const GrammarCase grammarCases[] = {
    {"a semicolon first is a comment", ";SYSOPFIRST Heron",
     [] { return Session().configuration.sysopFirstName.Str(); }, "ALDER"},
    {"a semicolon second is a comment", " ;SYSOPFIRST Heron",
     [] { return Session().configuration.sysopFirstName.Str(); }, "ALDER"},
    {"a semicolon third is a keyword that matches nothing", "  ;SYSOPFIRST Heron",
     [] { return Session().configuration.sysopFirstName.Str(); }, "ALDER"},
    {"spaces before the keyword are passed over", "   SYSOPFIRST Heron",
     [] { return Session().configuration.sysopFirstName.Str(); }, "Heron"},
    {"a keyword in lower case", "sysopfirst Heron",
     [] { return Session().configuration.sysopFirstName.Str(); }, "Heron"},
    {"a rest-of-line value is trimmed, inner space and case kept", "SYSOPFIRST   Marsh Wren  ",
     [] { return Session().configuration.sysopFirstName.Str(); }, "Marsh Wren"},
    {"inner runs of spaces stay", "BBSNAME The  Reed   Bed",
     [] { return Session().configuration.bbsName.Str(); }, "The  Reed   Bed"},
    {"a tab is part of a word", "SYSOPLAST\tVale",
     [] { return Session().configuration.sysopLastName.Str(); }, "MOSSEL"},
    {"a name is cut to its capacity", "SYSOPLAST Abcdefghijklmnopqrstuvwxyz0123456789",
     [] { return Session().configuration.sysopLastName.Str(); }, "Abcdefghijklmnopqrstuvwxyz0123"},
    {"the pause code", "PAUSECODE <more>", [] { return Session().configuration.pauseCode.Str(); },
     "<more>"},
    {"STATFORE is cut to 8 bits", "STATFORE 270",
     [] { return Text(Session().configuration.statusFore); }, "14"},
    {"STATBACK takes a $ hex number", "STATBACK $0c",
     [] { return Text(Session().configuration.statusBack); }, "12"},
    {"MAXTIME is cut to 16 bits", "MAXTIME 70000",
     [] { return Text(Session().configuration.maxTime); }, "4464"},
    {"a word that is not a number gives 0", "MAXTIME sixty",
     [] { return Text(Session().configuration.maxTime); }, "0"},
    {"blanks after the value are no part of the word", "MAXTIME 60   ",
     [] { return Text(Session().configuration.maxTime); }, "60"},
    {"LOCKBAUD holds 32 bits", "LOCKBAUD 115200",
     [] { return Text(Session().configuration.lockedBaud); }, "115200"},
    {"COMPORT is cut to 8 bits", "COMPORT 258",
     [] { return Text(Session().configuration.commPort); }, "2"},
    {"PORT2 hex base without prefix, decimal IRQ", "PORT2 2e8 5",
     [] {
       return Text(Session().configuration.portBase[1]) + "/" +
              Text(Session().configuration.portIrq[1]);
     },
     "744/5"},
    {"PORT2 with $ is no hex number", "PORT2 $2F8 3",
     [] {
       return Text(Session().configuration.portBase[1]) + "/" +
              Text(Session().configuration.portIrq[1]);
     },
     "0/3"},
    {"PORT4 IRQ cut to 8 bits", "PORT4 2E8 260",
     [] {
       return Text(Session().configuration.portBase[3]) + "/" +
              Text(Session().configuration.portIrq[3]);
     },
     "744/4"},
    {"COLOR1 sets only the boost", "COLOR1",
     [] {
       return Text(Session().configuration.dorinfoColourBoost) +
              Text(Session().configuration.localColour);
     },
     "11"},
    {"MONO turns local colour off", "MONO",
     [] {
       return Text(Session().configuration.dorinfoColourBoost) +
              Text(Session().configuration.localColour);
     },
     "00"},
    {"STATUS OFF in any case", "status Off",
     [] { return Text(Session().configuration.statusUpdates); }, "0"},
    {"FOSSIL", "FOSSIL",
     [] {
       return Text(Session().configuration.remoteOnStdio) +
              Text(Session().configuration.keepLineOnExit);
     },
     "10"},
    {"XFOSSIL also keeps the port at exit", "XFOSSIL",
     [] {
       return Text(Session().configuration.remoteOnStdio) +
              Text(Session().configuration.keepLineOnExit);
     },
     "11"},
    {"DIGI", "digi", [] { return Text(Session().configuration.deviceKeepsSpeed); }, "1"},
    {"COMDEVICE takes the rest after the port, case kept", "COMDEVICE 2   /dev/My Modem  ",
     [] { return Session().configuration.comDevices[1]; }, "/dev/My Modem"},
    {"STDIO", "STDIO", [] { return Text(Session().configuration.useStdio); }, "1"},
    {"CONNECT keeps the address as written", "connect Bbs.Example.org:2323 extra",
     [] { return Session().configuration.connectTarget; }, "Bbs.Example.org:2323"},
    {"UTF8", "Utf8", [] { return Text(Session().configuration.charset == LineCharset::utf8); },
     "1"},
    {"LOGFILE takes the rest of the line", "LOGFILE  logs/Fen Door.log ",
     [] { return Session().configuration.logFilePath; }, "logs/Fen Door.log"},
};

TEST_F(ConfigurationTest, EachLineOfTheGrammarSetsItsMember) {
  for (const GrammarCase& c : grammarCases) {
    SCOPED_TRACE(c.what);
    FreshSession();
    Read({c.line});
    EXPECT_EQ(c.member(), c.expected);
  }
}

TEST_F(ConfigurationTest, EveryBbsTypeNameGivesItsCode) {
  const std::pair<const char*, int> names[] = {
      {"LOCAL", 1},     {"QUICK", 3},   {"PCB12", 4},    {"WWIV", 5},    {"PCB15", 6},
      {"RBBS", 7},      {"PHOENIX", 8}, {"DORINFO1", 9}, {"PCB14", 10},  {"doorsys", 11},
      {"SPITFIRE", 12}, {"2AM", 13},    {"TriBBS", 14},  {"DOOR32", 15},
  };
  for (const auto& [name, code] : names) {
    SCOPED_TRACE(name);
    FreshSession();
    ChangeSession([&](DoorSession& s) { s.configuration.bbsType = 99; });
    Read({std::string("BBSTYPE ") + name});
    EXPECT_EQ(Session().configuration.bbsType, code);
  }
}

TEST_F(ConfigurationTest, TheStoredFileSetsEveryKeyword) {
  dir.Write("DEZADU.CTL", StoredConfig("heron_vale.ctl"));
  ReadWithout();
  EXPECT_EQ(Session().configuration.sysopFirstName.Str(), "Heron");
  EXPECT_EQ(Session().configuration.sysopLastName.Str(), "Vale");
  EXPECT_EQ(Session().configuration.bbsName.Str(), "Heron Vale  BBS");
  EXPECT_EQ(Session().configuration.bbsType, 11);
  EXPECT_FALSE(Session().configuration.statusUpdates);
  EXPECT_TRUE(Session().configuration.remoteOnStdio);
  EXPECT_FALSE(Session().configuration.keepLineOnExit);
  EXPECT_FALSE(Session().configuration.deviceKeepsSpeed);
  EXPECT_EQ(Session().configuration.lockedBaud, 57600);
  EXPECT_EQ(Session().configuration.portBase[2], 0x3E8);
  EXPECT_EQ(Session().configuration.portIrq[2], 5);
  EXPECT_EQ(Session().configuration.portBase[0], 0x3F8);  // the ports not named keep theirs
  EXPECT_EQ(Session().configuration.statusFore, 14);
  EXPECT_EQ(Session().configuration.statusBack, 4);
  EXPECT_EQ(Session().configuration.maxTime, 90);
  EXPECT_FALSE(Session().configuration.localColour);
  EXPECT_TRUE(Session().configuration.dorinfoColourBoost);
  EXPECT_EQ(Session().configuration.commPort, 3);
  EXPECT_EQ(Session().configuration.pauseCode.Str(), "[ pause ]");
  EXPECT_EQ(Session().configuration.comDevices[2], "/dev/ttyUSB0");
  EXPECT_EQ(Session().configuration.charset, LineCharset::utf8);
  EXPECT_EQ(Session().configuration.logFilePath, "logs/Fen Door.log");
  EXPECT_FALSE(Session().configuration.useStdio);
  EXPECT_TRUE(Session().configuration.connectTarget.empty());
}

TEST_F(ConfigurationTest, TheLastLineWinsAndFlagsOnlySet) {
  Read({"SYSOPFIRST Heron", "MAXTIME 30", "MONO", "BBSTYPE WWIV", "SYSOPFIRST Reed", "MAXTIME 45",
        "COLOR", "COLOR1", "BBSTYPE TRIBBS", "FOSSIL", "FOSSIL"});
  EXPECT_EQ(Session().configuration.sysopFirstName.Str(), "Reed");
  EXPECT_EQ(Session().configuration.maxTime, 45);
  EXPECT_TRUE(Session().configuration.localColour);
  EXPECT_TRUE(Session().configuration.dorinfoColourBoost);
  EXPECT_EQ(Session().configuration.bbsType, 14);
  EXPECT_TRUE(Session().configuration.remoteOnStdio);
}

TEST_F(ConfigurationTest, OnlyTheFirst255CharactersOfALineCount) {
  const std::string value(300, 'x');
  Read({"PAUSECODE " + value});
  EXPECT_EQ(Session().configuration.pauseCode.Str(), std::string(255 - 10, 'x'));
  // A keyword pushed past character 255 is never seen.
  FreshSession();
  Read({std::string(250, ' ') + "MAXTIME 5"});
  EXPECT_EQ(Session().configuration.maxTime, 999);
}

TEST_F(ConfigurationTest, DefaultsAreSetBeforeAnythingIsRead) {
  ChangeSession([&](DoorSession& s) {
    s.configuration.maxTime = 5;
    s.configuration.localColour = false;
    s.configuration.sysopFirstName = "X";
    s.configuration.sysopLastName = "Y";
    s.configuration.bbsName = "Z";
    s.configuration.pauseCode = "P";
    s.configuration.bbsType = 11;
    s.configuration.statusUpdates = false;
    s.configuration.dorinfoColourBoost = true;
    s.configuration.multitaskerAsFound = true;
    s.configuration.localScreenOff = true;
    s.configuration.remoteOnStdio = true;
    s.configuration.deviceKeepsSpeed = true;
    s.configuration.lockedBaud = 9600;
    s.configuration.dropFilePath = "/somewhere/";
    s.configuration.comDevices[0] = "/dev/x";
    s.configuration.useStdio = true;
    s.configuration.connectTarget = "h:1";
    s.configuration.charset = LineCharset::utf8;
    s.configuration.logFilePath = "log";
  });
  Read({"; nothing but a comment"});
  EXPECT_EQ(Session().configuration.maxTime, 999);
  EXPECT_TRUE(Session().configuration.localColour);
  EXPECT_EQ(Session().configuration.sysopFirstName.Str(), "ALDER");
  EXPECT_EQ(Session().configuration.sysopLastName.Str(), "MOSSEL");
  EXPECT_EQ(Session().configuration.bbsName.Str(), "The Lantern Room BBS");
  EXPECT_EQ(Session().configuration.pauseCode.Str(), "@PAUSE@");
  EXPECT_EQ(Session().configuration.bbsType, 1);
  EXPECT_TRUE(Session().configuration.statusUpdates);
  EXPECT_FALSE(Session().configuration.dorinfoColourBoost);
  EXPECT_FALSE(Session().configuration.multitaskerAsFound);
  EXPECT_FALSE(Session().configuration.localScreenOff);
  EXPECT_FALSE(Session().configuration.remoteOnStdio);
  EXPECT_FALSE(Session().configuration.deviceKeepsSpeed);
  EXPECT_EQ(Session().configuration.lockedBaud, 0);
  EXPECT_TRUE(Session().configuration.dropFilePath.Empty());
  EXPECT_TRUE(Session().configuration.comDevices[0].empty());
  EXPECT_FALSE(Session().configuration.useStdio);
  EXPECT_TRUE(Session().configuration.connectTarget.empty());
  EXPECT_EQ(Session().configuration.charset, LineCharset::cp437);
  EXPECT_TRUE(Session().configuration.logFilePath.empty());
}

// The framed error, the pause and exit code 0.
struct InvalidCase {
  const char* what;
  const char* line;
};

const InvalidCase invalidCases[] = {
    {"a BBS type not in the table", "BBSTYPE MAXIMUS"},
    {"BBSTYPE without a value", "BBSTYPE"},
    {"STATUS other than ON or OFF", "STATUS MAYBE"},
    {"COMDEVICE port 0", "COMDEVICE 0 /dev/ttyUSB0"},
    {"COMDEVICE port 5", "COMDEVICE 5 /dev/ttyUSB0"},
    {"COMDEVICE without a number", "COMDEVICE /dev/ttyUSB0"},
    {"CHARSET other than CP437, UTF8 or AUTO", "CHARSET LATIN1"},
    {"CHARSET without a value", "CHARSET"},
};

TEST_F(ConfigurationTest, AnInvalidParameterEndsTheDoorWithItsFramedError) {
  for (const InvalidCase& c : invalidCases) {
    SCOPED_TRACE(c.what);
    FreshSession();
    const int bellsBefore = localConsole.bellsRung;
    const std::int64_t before = clock.Elapsed();
    EXPECT_EQ(ExitCodeOf([&] { Read({"SYSOPFIRST Heron", c.line, "SYSOPLAST Vale"}); }), 0);
    EXPECT_EQ(ConsoleRowTrimmed(1), "ERROR: Invalid parameter");
    EXPECT_EQ(ConsoleRowTrimmed(2), "");
    EXPECT_EQ(localConsole.bellsRung - bellsBefore, 4);
    EXPECT_EQ(clock.Elapsed() - before, 2000);
    // The lines after the bad one were never read.
    EXPECT_EQ(Session().configuration.sysopLastName.Str(), "MOSSEL");
  }
}

// The door log gets the bad line's number (comments counted) and text
// wherever in the file LOGFILE stands; the screen keeps the door's own text.
TEST_F(ConfigurationTest, TheDoorLogNamesTheBadLineWhereverLogfileStands) {
  const std::string log = dir.File("door.log");
  const std::string logLine = "LOGFILE " + log;
  const struct {
    const char* what;
    std::vector<std::string> lines;
    const char* logged;
  } cases[] = {
      {"LOGFILE before the bad line",
       {logLine, "; the type", "BBSTYPE NOSUCH"},
       "error: Invalid parameter: line 3: BBSTYPE NOSUCH"},
      {"LOGFILE after the bad line",
       {"", "  status   MAYBE ", logLine},
       "error: Invalid parameter: line 2:   status   MAYBE "},
      {"the last LOGFILE of the file",
       {"LOGFILE " + dir.File("other.log"), "COMDEVICE 9 /dev/null", logLine},
       "error: Invalid parameter: line 2: COMDEVICE 9 /dev/null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreshSession();
    std::remove(log.c_str());
    std::string text;
    for (const std::string& line : c.lines) text += line + "\r\n";
    dir.Write("DEZADU.CTL", text);
    EXPECT_EQ(ExitCodeOf([&] { ReadWithout(); }), 0);
    EXPECT_EQ(ConsoleRowTrimmed(1), "ERROR: Invalid parameter");
    const std::string written = dir.Read("door.log");
    EXPECT_NE(written.find(c.logged), std::string::npos) << written;
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << written;
  }
  EXPECT_EQ(dir.Read("other.log"), "");
}

struct SwitchCase {
  const char* what;
  std::vector<std::string> parameters;
  std::function<std::string()> member;
  const char* expected;
};

const SwitchCase switchCases[] = {
    {"/B locks the speed",
     {"/B38400"},
     [] { return Text(Session().configuration.lockedBaud); },
     "38400"},
    {"a dash works like a slash, any letter case",
     {"-c2"},
     [] { return Text(Session().configuration.commPort); },
     "2"},
    {"/N is cut to 8 bits",
     {"/n300"},
     [] { return Text(Session().configuration.nodeNumber); },
     "44"},
    {"/P gets a slash appended, case kept",
     {"/P/srv/BBS/node2"},
     [] { return Session().configuration.dropFilePath.Str(); },
     "/srv/BBS/node2/"},
    {"/P ending in a slash stays",
     {"-p/srv/bbs/"},
     [] { return Session().configuration.dropFilePath.Str(); },
     "/srv/bbs/"},
    {"/P ending in a backslash gets a slash instead",
     {"/pdrop\\"},
     [] { return Session().configuration.dropFilePath.Str(); },
     "drop/"},
    {"/P empty is the current directory",
     {"/P"},
     [] { return Session().configuration.dropFilePath.Str(); },
     ""},
    {"/R", {"/r"}, [] { return Text(Session().configuration.ripLocally); }, "1"},
    {"/V", {"/V"}, [] { return Text(Session().configuration.localScreenOff); }, "1"},
    {"/W", {"-w"}, [] { return Text(Session().configuration.multitaskerAsFound); }, "1"},
    {"/F forces the maintenance session",
     {"/F"},
     [] { return Text(Session().configuration.bbsType); },
     "0"},
    {"/H as well", {"/h"}, [] { return Text(Session().configuration.bbsType); }, "0"},
    {"/L forces the local logon",
     {"/L"},
     [] { return Text(Session().configuration.bbsType); },
     "1"},
    {"the last of /F /H /L wins",
     {"/F", "/L"},
     [] { return Text(Session().configuration.bbsType); },
     "1"},
    {"the last of /F /H /L wins, the other way",
     {"/L", "-H"},
     [] { return Text(Session().configuration.bbsType); },
     "0"},
    {"without them BBSTYPE stands",
     {"/B300"},
     [] { return Text(Session().configuration.bbsType); },
     "11"},
    {"a word without / or - is no switch",
     {"B300", "X/B300"},
     [] { return Text(Session().configuration.lockedBaud); },
     "0"},
    {"a lone slash is no switch",
     {"/", "-"},
     [] { return Text(Session().configuration.bbsType); },
     "11"},
    {"an unknown letter is passed over",
     {"/Q", "/N3"},
     [] { return Text(Session().configuration.nodeNumber); },
     "3"},
    {"a bare number is left to the local logon",
     {"3"},
     [] { return Text(Session().configuration.nodeNumber); },
     "1"},
    {"--utf8",
     {"--utf8"},
     [] { return Text(Session().configuration.charset == LineCharset::utf8); },
     "1"},
    {"--connect takes the next parameter",
     {"--connect", "Host.example:2323", "/N3"},
     [] {
       return Session().configuration.connectTarget + " " +
              Text(Session().configuration.nodeNumber);
     },
     "Host.example:2323 3"},
    {"--connect=",
     {"--CONNECT=h:23"},
     [] { return Session().configuration.connectTarget; },
     "h:23"},
    {"--connect last takes nothing",
     {"--connect"},
     [] { return Session().configuration.connectTarget; },
     ""},
};

TEST_F(ConfigurationTest, SwitchesAndLongOptions) {
  for (const SwitchCase& c : switchCases) {
    SCOPED_TRACE(c.what);
    FreshSession();
    Read({"BBSTYPE DOORSYS"}, c.parameters);
    EXPECT_EQ(c.member(), c.expected);
  }
}

TEST_F(ConfigurationTest, TheFileOverridesTheSpeedAndPortSwitches) {
  Read({"LOCKBAUD 19200", "COMPORT 4", "BBSTYPE DOORSYS"}, {"/b38400", "/c2", "/l"});
  EXPECT_EQ(Session().configuration.lockedBaud, 19200);
  EXPECT_EQ(Session().configuration.commPort, 4);
  EXPECT_EQ(Session().configuration.bbsType, 1);
}

// CHARSET and its older forms: the file's last line wins, as with the other
// keywords, and the file's lines are read over --utf8, as over every switch.
TEST_F(ConfigurationTest, TheCharsetIsTheLastSaidOfFileAndSwitch) {
  const struct {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::string> parameters;
    LineCharset expected;
  } cases[] = {
      {"nothing said: CP437", {}, {}, LineCharset::cp437},
      {"CHARSET AUTO, any case", {"charset auto"}, {}, LineCharset::automatic},
      {"CHARSET UTF8", {"CHARSET UTF8"}, {}, LineCharset::utf8},
      {"the later line wins", {"CHARSET UTF8", "CHARSET CP437"}, {}, LineCharset::cp437},
      {"UTF8 after CHARSET AUTO", {"CHARSET AUTO", "UTF8"}, {}, LineCharset::utf8},
      {"CHARSET AUTO after UTF8", {"UTF8", "CHARSET AUTO"}, {}, LineCharset::automatic},
      {"--utf8 alone", {}, {"--utf8"}, LineCharset::utf8},
      {"the file's CHARSET over --utf8", {"CHARSET AUTO"}, {"--utf8"}, LineCharset::automatic},
      {"the file's CP437 over --utf8", {"CHARSET CP437"}, {"--utf8"}, LineCharset::cp437},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FreshSession();
    std::string text;
    for (const std::string& line : c.lines) text += line + "\r\n";
    dir.Write("DEZADU.CTL", text + "BBSTYPE DOORSYS\r\n");
    ReadWithout(c.parameters);
    EXPECT_EQ(Session().configuration.charset, c.expected);
  }
}

TEST_F(ConfigurationTest, DirectoryNodeAndLocalLogonFromTheCommandLine) {
  Read({"BBSTYPE DOORSYS"}, {"/p/home/bbs/Node2", "/n2", "/l"});
  EXPECT_EQ(Session().configuration.dropFilePath.Str(), "/home/bbs/Node2/");
  EXPECT_EQ(Session().configuration.nodeNumber, 2);
  EXPECT_EQ(Session().configuration.bbsType, 1);
}

TEST_F(ConfigurationTest, TheSuffixSwitchPicksTheFile) {
  dir.Write("DEZADU.CTL", DosLines({"MAXTIME 10"}));
  dir.Write("DEZADU2.CTL", DosLines({"MAXTIME 20"}));
  dir.Write("DEZADUab.CTL", DosLines({"MAXTIME 30"}));
  const std::pair<std::vector<std::string>, int> cases[] = {
      {{"/M2"}, 20},
      {{"/M"}, 10},
      {{"/Mabcde"}, 30},  // only the first two characters
      {{}, 10},
  };
  for (const auto& [parameters, maxTime] : cases) {
    SCOPED_TRACE(parameters.empty() ? "none" : parameters.front());
    FreshSession();
    ReadWithout(parameters);
    EXPECT_EQ(Session().configuration.maxTime, maxTime);
  }
}

TEST_F(ConfigurationTest, TheFileNameGetsTheSuffixBeforeItsExtension) {
  EXPECT_EQ(ConfigFileName("DEZADU.CTL", "2"), "DEZADU2.CTL");
  EXPECT_EQ(ConfigFileName("DEZADU.CTL", ""), "DEZADU.CTL");
  EXPECT_EQ(ConfigFileName("etc/fen.d/DEZADU.CTL", "7"), "etc/fen.d/DEZADU7.CTL");
  EXPECT_EQ(ConfigFileName("DEZADU", "AB"), "DEZADUAB");
  // The name is cut to 79 characters before the suffix goes in.
  EXPECT_EQ(ConfigFileName(std::string(85, 'd') + ".CTL", "2"), std::string(79, 'd') + "2");
}

TEST_F(ConfigurationTest, TheFileIsFoundInAnyLetterCase) {
  dir.Write("dezadu.ctl", DosLines({"MAXTIME 12"}));
  ReadWithout();
  EXPECT_EQ(Session().configuration.maxTime, 12);
}

TEST_F(ConfigurationTest, AMissingFileFallsBackToDoorCtl) {
  dir.Write("DOOR.CTL", DosLines({"MAXTIME 33"}));
  ReadWithout({"/M2"});
  EXPECT_EQ(Session().configuration.maxTime, 33);
  EXPECT_EQ(localConsole.bellsRung, 0);
  EXPECT_EQ(clock.Elapsed(), 0);
}

TEST_F(ConfigurationTest, TheNamedFileComesBeforeDoorCtl) {
  dir.Write("DOOR.CTL", DosLines({"MAXTIME 33"}));
  dir.Write("DEZADU.CTL", DosLines({"MAXTIME 44"}));
  ReadWithout();
  EXPECT_EQ(Session().configuration.maxTime, 44);
}

TEST_F(ConfigurationTest, WithNoFileTheDoorGoesOnWithDefaultsAndSwitches) {
  ReadWithout({"/M2", "/N5", "/F"});
  EXPECT_EQ(ConsoleRowTrimmed(1), "ERROR: Configuration file, DEZADU2.CTL, is missing!");
  EXPECT_EQ(localConsole.bellsRung, 4);
  EXPECT_EQ(clock.Elapsed(), 2000);
  EXPECT_EQ(Session().configuration.nodeNumber, 5);
  EXPECT_EQ(Session().configuration.bbsType, 0);
  EXPECT_EQ(Session().configuration.maxTime, 999);
}

// A file that is there but cannot be read is not taken for a missing one:
// the door ends with the framed error naming it, rather than playing on the
// defaults, and DOOR.CTL is not tried in its place.
TEST_F(ConfigurationTest, AFileThatCannotBeReadEndsTheDoor) {
  struct Case {
    const char* what;
    const char* unreadable;  // made a directory, FIFO or /dev/zero link
    const char* kind;
    bool doorCtlToo;  // a good DOOR.CTL beside it
    const char* named;
  };
  const Case cases[] = {
      {"a directory", "DEZADU.CTL", "directory", false, "DEZADU.CTL"},
      {"a FIFO without a writer", "DEZADU.CTL", "fifo", false, "DEZADU.CTL"},
      {"a link to /dev/zero", "dezadu.ctl", "zero", false, "DEZADU.CTL"},
      {"a directory beside a good DOOR.CTL", "DEZADU.CTL", "directory", true, "DEZADU.CTL"},
      {"no DEZADU.CTL, DOOR.CTL a directory", "DOOR.CTL", "directory", false, "DOOR.CTL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir caseDir;
    ScopedWorkingDirectory inCaseDir(caseDir.Path());
    FreshSession();
    const std::string kind = c.kind;
    const std::string path = caseDir.File(c.unreadable);
    const int made = kind == "directory" ? mkdir(path.c_str(), 0755)
                     : kind == "fifo"    ? mkfifo(path.c_str(), 0600)
                                         : symlink("/dev/zero", path.c_str());
    ASSERT_EQ(made, 0);
    if (c.doorCtlToo) caseDir.Write("DOOR.CTL", DosLines({"MAXTIME 33"}));
    const int bellsBefore = localConsole.bellsRung;
    EXPECT_EQ(EndLineOf([&] { ReadWithout(); }),
              "session end: configuration file unreadable (exit code 0)");
    EXPECT_EQ(ConsoleRowTrimmed(1),
              "ERROR: Configuration file, " + std::string(c.named) + ", cannot be read!");
    EXPECT_EQ(localConsole.bellsRung - bellsBefore, 4);
    EXPECT_EQ(Session().configuration.maxTime, 999);
  }
}

TEST_F(ConfigurationTest, HelpPrintsTheUsageAndEndsBeforeTheFileIsRead) {
  dir.Write("DEZADU.CTL", DosLines({"BBSTYPE MAXIMUS"}));
  testing::internal::CaptureStdout();
  const int code = StartWith({"/N2", "--help"});
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(code, 0);
  EXPECT_EQ(printed.rfind("Usage: thefen", 0), 0u) << printed;
  EXPECT_NE(printed.find("DEZADU2.CTL"), std::string::npos);
  EXPECT_NE(printed.find("--connect HOST:PORT"), std::string::npos);
  // Nothing reached the local screen: no framed error from the bad file.
  EXPECT_EQ(ConsoleRowTrimmed(1), "");
  EXPECT_EQ(localConsole.bellsRung, 0);
}

// The long options that end the door before any session: what each prints on
// which stream, and the exit code.
struct EndingOptionCase {
  const char* what;
  std::vector<std::string> parameters;
  int exitCode;
  const char* stdoutStart;  // what standard output begins with
  const char* stderrText;   // all of standard error
};

const EndingOptionCase endingOptionCases[] = {
    {"--version prints the program's name", {"/N2", "--version"}, 0, "The Fen v1.0\n", ""},
    {"in any case", {"--VERSION"}, 0, "The Fen v1.0\n", ""},
    {"--help with --version prints both", {"--version", "--help"}, 0, "Usage: thefen", ""},
    {"an unknown long option is named, with --help",
     {"/N2", "--scoreboard", "x"},
     2,
     "",
     "thefen: unknown option --scoreboard (thefen --help lists the options)\n"},
    {"the first unknown one is named, as written, even with --help",
     {"--help", "--Frog=1", "--toad"},
     2,
     "",
     "thefen: unknown option --Frog=1 (thefen --help lists the options)\n"},
    {"a long option is no switch: --node7 is not /N7",
     {"--node7"},
     2,
     "",
     "thefen: unknown option --node7 (thefen --help lists the options)\n"},
    {"two dashes alone are no option of the door",
     {"--"},
     2,
     "",
     "thefen: unknown option -- (thefen --help lists the options)\n"},
};

TEST_F(ConfigurationTest, VersionHelpAndUnknownLongOptionsEndBeforeTheFileIsRead) {
  for (const EndingOptionCase& c : endingOptionCases) {
    SCOPED_TRACE(c.what);
    FreshSession();
    ResetProgramEnd();
    dir.Write("DEZADU.CTL", DosLines({"BBSTYPE MAXIMUS"}));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = StartWith(c.parameters);
    const std::string printed = testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(code, c.exitCode);
    EXPECT_EQ(printed.rfind(c.stdoutStart, 0), 0u) << printed;
    if (std::string_view(c.stdoutStart).empty()) {
      EXPECT_EQ(printed, "");
    }
    EXPECT_EQ(errors, c.stderrText);
    // The bad file was never read: no framed error on the local screen.
    EXPECT_EQ(ConsoleRowTrimmed(1), "");
    EXPECT_EQ(localConsole.bellsRung, 0);
  }
}

TEST_F(ConfigurationTest, UnknownSwitchesAreStillPassedOver) {
  // BBS packages add switches of their own; only long options are checked.
  Read({"BBSTYPE DOORSYS"}, {"/Q", "-Zfoo", "/N4", "node", "7"});
  EXPECT_EQ(Session().configuration.nodeNumber, 4);
  EXPECT_EQ(Session().configuration.bbsType, 11);
}

}  // namespace
