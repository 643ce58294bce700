// The text drop-file readers, read as start-up reads them so the after-steps
// (upper case, the maxTime cap) are part of every case: the stored
// fixture of each format, the lines whose reading has a catch, and the
// framed error of a missing file.

#include <filesystem>
#include <map>
#include <string>

#include "door/record/door_log.h"
#include "door/session/drop_file_test_helpers.h"
#include "door/terminal/guards.h"

namespace {

// A drop file whose numbered lines hold the given texts and whose other
// lines, up to the last one given, are empty.
std::string NumberedLines(const std::map<int, std::string>& lines) {
  std::string text;
  const int last = lines.empty() ? 0 : lines.rbegin()->first;
  for (int number = 1; number <= last; ++number) {
    const auto found = lines.find(number);
    if (found != lines.end()) text += found->second;
    text += "\r\n";
  }
  return text;
}

struct FixtureCase {
  const char* name;       // the stored fixture
  std::uint8_t bbsType;   // the BBS type that reads it
  const char* localLine;  // what the reader says on the local console first
  ExpectedCaller caller;
};

const FixtureCase fixtureCases[] = {
    // DORINFO1 (code 9) gives the colour boost: graphics 1 + 1 + 1.
    {"DORINFO1.DEF",
     9,
     "",
     {.firstName = "WREN",
      .lastName = "HALLOWAY",
      .graphicsLevel = 3,
      .minutesLeft = 87,
      .callerBaud = 19200,
      .commPort = 2,
      .securityLevel = 40}},
    {"INFO.BBS",
     8,
     "Opening file \"info.bbs\"",
     {.firstName = "WREN",
      .lastName = "HALLOWAY",
      .graphicsLevel = 3,
      .minutesLeft = 45,
      .callerBaud = 2400,
      .commPort = 1,
      .securityLevel = 100}},
    // CHAIN.TXT also names the BBS and its sysop; 5400.00 seconds are 90 minutes.
    {"CHAIN.TXT",
     5,
     "Opening file \"Chain.txt\"",
     {.firstName = "WREN",
      .lastName = "HALLOWAY",
      .graphicsLevel = 3,
      .minutesLeft = 90,
      .callerBaud = 9600,
      .commPort = 2,
      .securityLevel = 60,
      .bbsName = "Marsh Light BBS",
      .sysopFirstName = "Heron",
      .sysopLastName = "Vale"}},
    // A last name of two words ("van Halloway") loses its blank.
    {"DOOR.SYS",
     11,
     "Opening \"DOOR.SYS\".",
     {.firstName = "WREN",
      .lastName = "VANHALLOWAY",
      .graphicsLevel = 3,
      .minutesLeft = 86,
      .callerBaud = 38400,
      .commPort = 1,
      .securityLevel = 30}},
    {"SFDOORS.DAT",
     12,
     "Opening \"SFDOORS.DAT\".",
     {.firstName = "WREN",
      .lastName = "HALLOWAY",
      .graphicsLevel = 3,
      .minutesLeft = 52,
      .callerBaud = 14400,
      .commPort = 3,
      .securityLevel = 25}},
    // Colour without ANSI is level 2; JUMPER.DAT gives no security level.
    {"JUMPER.DAT",
     13,
     "Opening JUMPER.DAT",
     {.firstName = "WREN",
      .lastName = "HALLOWAY",
      .graphicsLevel = 2,
      .minutesLeft = 33,
      .callerBaud = 2400,
      .commPort = 4,
      .securityLevel = 0}},
    // TRIBBS.SYS names the node, and its locked speed replaces the caller's.
    {"TRIBBS.SYS",
     14,
     "Opening TRIBBS.SYS",
     {.firstName = "WREN",
      .lastName = "HALLOWAY",
      .graphicsLevel = 3,
      .minutesLeft = 64,
      .callerBaud = 38400,
      .commPort = 1,
      .securityLevel = 0,
      .nodeNumber = 2,
      .lockedBaud = 38400}},
};

class StoredDropFileTest : public DropFileTest,
                           public ::testing::WithParamInterface<FixtureCase> {};

TEST_P(StoredDropFileTest, FillsTheCallerMembers) {
  const FixtureCase& fixture = GetParam();
  ReadFrom(fixture.bbsType, DropFileFixtures());
  ExpectCaller(fixture.caller);
  EXPECT_EQ(ConsoleRowTrimmed(1), fixture.localLine);
  EXPECT_EQ(line.TakeSent(), "") << "drop-file reading is shown locally only";
}

INSTANTIATE_TEST_SUITE_P(EachFormat, StoredDropFileTest, ::testing::ValuesIn(fixtureCases),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           name.erase(name.find('.'), 1);
                           return name;
                         });

TEST_F(DropFileTest, DorinfoFileNameFollowsTheNode) {
  const struct {
    std::uint8_t bbsType;
    int node;
    const char* fileName;
  } cases[] = {
      {7, 4, "DORINFO4.DEF"},    // 1 to 9: the digit
      {7, 10, "DORINFOA.DEF"},   // 10 to 35: a letter
      {3, 35, "DORINFOZ.DEF"},   //
      {7, 36, "DORINFO36.DEF"},  // 36 and up: the number
      {7, 0, "DORINFO0.DEF"},    // and 0 too
      {9, 7, "DORINFO1.DEF"},    // DORINFO1 reads DORINFO1.DEF on every node
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileName);
    FreshSession();
    configuration.nodeNumber = static_cast<std::uint8_t>(c.node);
    TempDir nodeDir;  // a directory of its own, so no other case's file is found
    nodeDir.Write(c.fileName, DosLines({"BBS", "SYSOP", "NAME", "COM1", "2400 BAUD,N,8,1", "0",
                                        "Finder", "Ofnode", "Town", " 1", "10", "30"}));
    EXPECT_NO_THROW(ReadFrom(c.bbsType, nodeDir.Path() + "/"));
    EXPECT_EQ(Session().callerFirstName.Str(), "FINDER");
    EXPECT_EQ(Session().nodeNumber, c.node);
  }
}

TEST_F(DropFileTest, DorinfoGraphicsAndTheColourBoost) {
  const struct {
    std::uint8_t bbsType;
    bool colour1;  // the COLOR1 keyword
    const char* graphicsLine;
    int level;
  } cases[] = {
      {7, false, " 1", 2},    // RBBS: the value + 1
      {3, false, " 1", 3},    // QUICK boosts
      {9, false, " 1", 3},    // DORINFO1 boosts
      {7, true, " 1", 3},     // COLOR1 boosts under RBBS too
      {7, false, " 0  ", 1},  // trailing blanks are dropped here
      {7, false, "2 ", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << int(c.bbsType) << " line '" << c.graphicsLine
                                    << "' COLOR1 " << c.colour1);
    FreshSession();
    configuration.dorinfoColourBoost = c.colour1;
    ReadWritten(c.bbsType, "DORINFO1.DEF",
                NumberedLines({{4, "COM1"}, {5, "2400 BAUD"}, {10, c.graphicsLine}}));
    EXPECT_EQ(Session().graphicsLevel, c.level);
  }
}

TEST_F(DropFileTest, ANumberWithATrailingBlankIsZero) {
  ReadWritten(11, "DOOR.SYS", NumberedLines({{1, "COM1:"}, {5, "2400 "}, {15, "30 "}, {19, "60"}}));
  EXPECT_EQ(Session().callerBaud, 0);
  EXPECT_EQ(Session().securityLevel, 0);
  EXPECT_EQ(Session().minutesLeft, 60);
}

TEST_F(DropFileTest, NameLinesSplitIntoFirstAndLastName) {
  const struct {
    std::uint8_t bbsType;
    const char* fileName;
    int nameLine;
    std::string name;
    const char* first;
    const char* last;
  } cases[] = {
      {11, "DOOR.SYS", 10, "John Van Dyke", "JOHN", "VANDYKE"},
      {5, "CHAIN.TXT", 2, "John  Van  Dyke", "JOHN", "VANDYKE"},
      {14, "TRIBBS.SYS", 2, "Cher", "CHER", ""},
      {12, "SFDOORS.DAT", 2, " Cher", "", "CHER"},  // a leading blank ends an empty first name
      // INFO.BBS: NUL counts as a blank, and only the first 25 characters count.
      {8, "INFO.BBS", 1, std::string("John\0Van Dyke", 13), "JOHN", "VANDYKE"},
      {8, "INFO.BBS", 1, "John ABCDEFGHIJKLMNOPQRSTUVWXYZ", "JOHN", "ABCDEFGHIJKLMNOPQRST"},
      // Names read whole keep 30 characters.
      {13, "JUMPER.DAT", 5, "Abcdefghijklmnopqrstuvwxyzabcdefgh", "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileName);
    FreshSession();
    ReadWritten(c.bbsType, c.fileName, NumberedLines({{c.nameLine, c.name}}));
    EXPECT_EQ(Session().callerFirstName.Str(), c.first);
    EXPECT_EQ(Session().callerLastName.Str(), c.last);
  }
}

// A name with ESC sequences (an OSC title ended by BEL, CSI, ESC c, a DCS
// ended by ST), BEL, BS, NUL and DEL is kept with each of those bytes as "?",
// in upper case; INFO.BBS alone reads NUL as its padding blank.
TEST_F(DropFileTest, ControlBytesInTheNameAreKeptAsQuestionMarks) {
  const std::string first =
      "\x1b]0;pw\x07\x1b[2J\x1b"
      "c";
  const std::string last = std::string("\x1bP1$q\x1b\\\x07\x08\0\x7f", 11);
  const std::string whole = first + " " + last;
  const struct {
    std::uint8_t bbsType;
    const char* fileName;
    std::map<int, std::string> lines;
    const char* last;
  } cases[] = {
      {9, "DORINFO1.DEF", {{7, first}, {8, last}}, "?P1$Q?\\????"},
      {8, "INFO.BBS", {{1, whole}}, "?P1$Q?\\???"},
      {5, "CHAIN.TXT", {{2, whole}}, "?P1$Q?\\????"},
      {11, "DOOR.SYS", {{10, whole}}, "?P1$Q?\\????"},
      {12, "SFDOORS.DAT", {{2, whole}}, "?P1$Q?\\????"},
      {13, "JUMPER.DAT", {{5, first}, {6, last}}, "?P1$Q?\\????"},
      {14, "TRIBBS.SYS", {{2, whole}}, "?P1$Q?\\????"},
      {15, "DOOR32.SYS", {{1, "0"}, {6, whole}}, "?P1$Q?\\????"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileName);
    FreshSession();
    ReadWritten(c.bbsType, c.fileName, NumberedLines(c.lines));
    EXPECT_EQ(Session().callerFirstName.Str(), "?]0;PW??[2J?C");
    EXPECT_EQ(Session().callerLastName.Str(), c.last);
  }
}

TEST_F(DropFileTest, MinutesAreCappedAtMaxTime) {
  const struct {
    int maxTime;
    const char* minutesLine;
    int minutes;
  } cases[] = {
      {999, "1200", 999},
      {999, "999", 999},
      {60, "61", 60},   // MAXTIME from the configuration
      {999, "-5", -5},  // the cap is from above only
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minutesLine);
    FreshSession();
    configuration.maxTime = static_cast<std::uint16_t>(c.maxTime);
    ReadWritten(11, "DOOR.SYS", NumberedLines({{1, "COM1:"}, {19, c.minutesLine}}));
    EXPECT_EQ(Session().minutesLeft, c.minutes);
  }
}

// Minutes beyond what the session keeps (BBS packages write such values for
// unlimited time) are the most it keeps, then the MAXTIME cap: the caller
// plays with the capped time. Negative and zero minutes still leave no time.
TEST_F(DropFileTest, LargeMinutesAreClampedNeverWrapped) {
  const struct {
    std::uint8_t bbsType;
    const char* fileName;
    int minutesLine;
  } formats[] = {
      {9, "DORINFO1.DEF", 12}, {8, "INFO.BBS", 7},    {11, "DOOR.SYS", 19},  {12, "SFDOORS.DAT", 7},
      {13, "JUMPER.DAT", 8},   {14, "TRIBBS.SYS", 7}, {15, "DOOR32.SYS", 9},
  };
  const struct {
    const char* minutesLine;
    int underDefaultMaxTime;  // MAXTIME 999
    int underLargestMaxTime;  // MAXTIME 65535: the session's own limit
  } values[] = {
      {"32767", 999, 32767},
      {"32768", 999, 32767},  // cut to 16 bits: -32768
      {"65535", 999, 32767},  // cut: -1
      {"99999", 999, 32767},  // cut: -31073
      {"2147483648", 999, 32767},
      {"18446744073709551616", 999, 32767},  // 2^64: its low bits are 0
      {"0", 0, 0},
      {"-5", -5, -5},
      {"-99999", -32768, -32768},  // cut: 31073 minutes
  };
  for (const auto& format : formats) {
    for (const auto& value : values) {
      for (const int maxTime : {999, 65535}) {
        SCOPED_TRACE(::testing::Message()
                     << format.fileName << " " << value.minutesLine << " MAXTIME " << maxTime);
        FreshSession();
        ChangeSession([&](DoorSession& s) { s.entryMs = clock.MonotonicMs(); });
        configuration.maxTime = static_cast<std::uint16_t>(maxTime);
        ReadWritten(format.bbsType, format.fileName,
                    NumberedLines({{format.minutesLine, value.minutesLine}}));
        const int expected = maxTime == 999 ? value.underDefaultMaxTime : value.underLargestMaxTime;
        EXPECT_EQ(Session().minutesLeft, expected);
        // What the time limit then sees.
        EXPECT_EQ(MinutesRemaining(), expected);
      }
    }
  }
}

// Counts other than minutes are clamped too; identifiers (node, port) keep
// the width of their member, as the formats' byte values expect.
TEST_F(DropFileTest, CountsAreClampedAndIdentifiersCut) {
  ReadWritten(11, "DOOR.SYS",
              NumberedLines({{1, "COM1:"}, {5, "4294967296"}, {15, "70000"}, {19, "60"}}));
  EXPECT_EQ(Session().callerBaud, INT32_MAX) << "not 0 (its low 32 bits)";
  EXPECT_EQ(Session().securityLevel, 65535) << "not 4464";
  FreshSession();
  ReadWritten(11, "DOOR.SYS", NumberedLines({{1, "COM1:"}, {5, "-9600"}, {15, "-1"}, {19, "60"}}));
  EXPECT_EQ(Session().securityLevel, 0) << "not the highest level";
  FreshSession();
  ReadWritten(14, "TRIBBS.SYS",
              NumberedLines({{11, "257"}, {12, "258"}, {13, "4294967296"}, {14, "4294967296"}}));
  EXPECT_EQ(Session().nodeNumber, 1);
  EXPECT_EQ(Session().commPort, 2);
  EXPECT_EQ(Session().callerBaud, INT32_MAX);
  EXPECT_FALSE(Session().localMode) << "a huge speed is no speed of 0";
}

TEST_F(DropFileTest, ChainTxtSecondsLeftBecomeMinutes) {
  const struct {
    const char* secondsLine;
    int minutes;
  } cases[] = {
      {"   5400.00", 90},   // as WWIV writes it
      {"7260.50", 121},     // the three characters before the last one go: 7260
      {"3599.99", 59},      // whole minutes, the rest dropped
      {"5400.0 ", 0},       // the last character stays: "540 " is no number
      {"70000.00", 999},    // 1166 minutes, capped at MAXTIME
      {"5999940.00", 999},  // 99999 minutes: the most, then the cap
      {"-60.00", -1},       // negative seconds are no time left
      {"123", 0},           // too short to hold seconds
      {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.secondsLine);
    FreshSession();
    ReadWritten(5, "chain.txt", NumberedLines({{16, c.secondsLine}}));
    EXPECT_EQ(Session().minutesLeft, c.minutes);
  }
}

TEST_F(DropFileTest, SfdoorsPortDecidesOverTheSpeed) {
  const struct {
    const char* speedLine;
    const char* portLine;
    bool local;
  } cases[] = {
      {"0", "1", false},
      {"2400", "0", true},
      {"2400", "1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.speedLine) + " / " + c.portLine);
    FreshSession();
    ReadWritten(12, "SFDOORS.DAT", NumberedLines({{5, c.speedLine}, {6, c.portLine}}));
    EXPECT_EQ(Session().localMode, c.local);
  }
}

TEST_F(DropFileTest, JumperGraphicsFromLines15And16) {
  const struct {
    const char* line15;
    const char* line16;
    int level;
  } cases[] = {
      {"TRUE", "FALSE", 2},  {"FALSE", "TRUE", 3}, {"TRUE", "TRUE", 3},
      {"FALSE", "FALSE", 1}, {"true", "FALSE", 1},  // exact text, case and all
      {"", "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line15) + " / " + c.line16);
    FreshSession();
    ReadWritten(13, "JUMPER.DAT", NumberedLines({{15, c.line15}, {16, c.line16}}));
    EXPECT_EQ(Session().graphicsLevel, c.level);
  }
}

TEST_F(DropFileTest, InfoBbsLocalLineIsUpperCasedAndGraphicsLineIsNot) {
  ReadWritten(8, "INFO.BBS", NumberedLines({{2, "2400"}, {3, "1"}, {5, "true"}, {8, "true"}}));
  EXPECT_TRUE(Session().localMode);
  EXPECT_EQ(Session().graphicsLevel, 1);
}

TEST_F(DropFileTest, TribbsLockedSpeedReplacesTheCallerSpeed) {
  const struct {
    std::int32_t lockBaud;  // LOCKBAUD from the configuration
    const char* line13;
    const char* line14;
    std::int32_t callerBaud;
    std::int32_t lockedBaud;
    bool local;
  } cases[] = {
      {0, "9600", "38400", 38400, 38400, false},  // locked without LOCKBAUD
      {57600, "9600", "38400", 38400, 38400, false},
      {0, "9600", "", 0, 0, true},            // no locked speed: no speed, a local session
      {0, "0", "38400", 38400, 38400, true},  // line 13's 0 already made it local
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line13) + " / " + c.line14);
    FreshSession();
    configuration.lockedBaud = c.lockBaud;
    ReadWritten(14, "TRIBBS.SYS",
                NumberedLines({{11, "3"}, {12, "2"}, {13, c.line13}, {14, c.line14}}));
    EXPECT_EQ(Session().callerBaud, c.callerBaud);
    EXPECT_EQ(Session().lockedBaud, c.lockedBaud);
    EXPECT_EQ(Session().localMode, c.local);
    EXPECT_EQ(Session().nodeNumber, 3);
  }
}

TEST_F(DropFileTest, AnEmptyDropFileReadsAsEmptyLines) {
  ReadWritten(11, "DOOR.SYS", "");
  ExpectCaller({.graphicsLevel = 1, .localMode = true});
}

TEST_F(DropFileTest, LowerCaseDropFileInAMixedCaseDirectoryIsFound) {
  std::filesystem::create_directory(dir.File("Node1"));
  dir.Write("Node1/door.sys", NumberedLines({{1, "COM2:"}, {10, "Wren Halloway"}}));
  ReadFrom(11, dir.Path() + "/Node1/");
  EXPECT_EQ(Session().callerFirstName.Str(), "WREN");
  EXPECT_EQ(Session().commPort, 2);
}

TEST_F(DropFileTest, MissingDropFileGivesTheFormatsFramedError) {
  const struct {
    std::uint8_t bbsType;
    int node;
    const char* localLine;
    const char* message;
  } cases[] = {
      {3, 1, "", "Can't open DORINFO1.DEF"},
      {7, 12, "", "Can't open DORINFOC.DEF"},
      {9, 5, "", "Can't open DORINFO1.DEF"},
      {5, 1, "Opening file \"Chain.txt\"", "Error in opening \"Chain.txt\""},
      {8, 1, "Opening file \"info.bbs\"", "Error in opening \"info.bbs\""},
      {11, 1, "Opening \"DOOR.SYS\".", "Cannot load DOOR.SYS"},
      {12, 1, "Opening \"SFDOORS.DAT\".", "Cannot load SFDOORS.DAT"},
      {13, 1, "Opening JUMPER.DAT", "Cannot open JUMPER.DAT"},
      {14, 1, "Opening TRIBBS.SYS", "Cannot open TRIBBS.SYS"},
      {15, 1, "Opening \"DOOR32.SYS\".", "Cannot load DOOR32.SYS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    FreshSession();
    configuration.nodeNumber = static_cast<std::uint8_t>(c.node);
    EXPECT_EQ(EndLineOf([&] { ReadFrom(c.bbsType, dir.Path() + "/"); }),
              "session end: drop file missing (exit code 0)");
    const int errorRow = ConsoleRowReading(std::string("ERROR: ") + c.message);
    ASSERT_GT(errorRow, 0);
    if (*c.localLine != '\0') {
      EXPECT_EQ(ConsoleRowTrimmed(errorRow - 1), c.localLine);
    } else {
      EXPECT_EQ(errorRow, 1);
    }
    EXPECT_EQ(localConsole.bellsRung, 4);
    EXPECT_EQ(line.TakeSent(), "");
  }
}

TEST_F(DropFileTest, ReadFaultInsideTheFileEndsWithItsErrorNumber) {
  // Reading a process's memory file from its start fails with EIO (5).
  std::filesystem::create_symlink("/proc/self/mem", dir.File("DOOR.SYS"));
  EXPECT_EQ(ExitCodeOf([&] { ReadFrom(11, dir.Path() + "/"); }), 5);
}

}  // namespace
