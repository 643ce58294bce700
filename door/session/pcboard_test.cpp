// The PCBOARD.SYS readers, with every record built byte by byte here: the
// newer layout's speed, "Local", port, graphics and RIP flag and names; the
// older layout's speed codes, name split and minutes from Microsoft Binary
// Format numbers; and the framed error of a missing or short file.

#include "door/session/pcboard.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "door/record/door_log.h"
#include "door/session/drop_file_test_helpers.h"

namespace {

void Put(std::string& record, std::size_t offset, std::string_view bytes) {
  record.replace(offset, bytes.size(), bytes);
}

// A text field of the given width, padded with blanks.
std::string Field(std::string_view text, std::size_t width) {
  std::string field(text);
  field.resize(width, ' ');
  return field;
}

// The four bytes of a Microsoft Binary Format single: 0.1fff... x 2^(e-128),
// the leading 1 implied, the sign in bit 7 of the third byte.
std::string Mbf(double value) {
  if (value == 0) return std::string(4, '\0');
  int exponent = 0;
  const double mantissa = std::frexp(std::fabs(value), &exponent);  // 0.5 <= mantissa < 1
  const auto fraction = static_cast<std::uint32_t>(std::lround((mantissa * 2 - 1) * (1 << 23)));
  std::string bytes(4, '\0');
  bytes[0] = static_cast<char>(fraction & 0xFF);
  bytes[1] = static_cast<char>((fraction >> 8) & 0xFF);
  bytes[2] = static_cast<char>(((fraction >> 16) & 0x7F) | (value < 0 ? 0x80 : 0));
  bytes[3] = static_cast<char>(exponent + 128);
  return bytes;
}

// A newer-layout record: WREN HALLOWAY at 38400 on port 1 with colour and
// 45 minutes left.
std::string NewRecord() {
  std::string record(128, ' ');
  Put(record, 11, "Y");
  Put(record, 13, "38400");
  Put(record, 25, Field("WREN", 15));
  Put(record, 84, Field("WREN HALLOWAY", 25));
  Put(record, 109, std::string("\x2D\x00", 2));
  Put(record, 125, "1");
  Put(record, 127, std::string(1, '\0'));
  return record;
}

// An older-layout record: WREN HALLOWAY at 9600 with colour; A = 600,
// B = 900 and C = 660 give 14 minutes.
std::string OldRecord() {
  std::string record(128, ' ');
  Put(record, 10, "96");
  Put(record, 14, Field("WREN HALLOWAY", 25));
  Put(record, 57, "1");
  Put(record, 72, Mbf(600));
  Put(record, 76, Mbf(900));
  Put(record, 80, Mbf(660));
  return record;
}

class PcboardTest : public DropFileTest {
 protected:
  void ReadNew(std::uint8_t code, const std::string& record) {
    ReadWritten(code, "PCBoard.Sys", record);
  }
  void ReadOld(const std::string& record) { ReadWritten(4, "PCBOARD.SYS", record); }
};

TEST(MbfToDoubleTest, DecodesKnownNumbers) {
  const struct {
    std::uint8_t bytes[4];
    double value;
  } cases[] = {
      {{0x00, 0x00, 0x00, 0x81}, 1.0},
      {{0x00, 0x00, 0x80, 0x81}, -1.0},
      {{0x00, 0x00, 0x00, 0x80}, 0.5},
      {{0x00, 0x00, 0x20, 0x84}, 10.0},
      {{0x00, 0x00, 0x16, 0x8A}, 600.0},
      {{0xFF, 0xFF, 0x7F, 0x81}, 2.0 - std::ldexp(1.0, -23)},  // the largest fraction
      {{0x12, 0x34, 0xD6, 0x00}, 0.0},                         // exponent 0 is zero
      {{0x00, 0x00, 0x00, 0xFF}, std::ldexp(1.0, 126)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MbfToDouble(c.bytes), c.value) << c.value;
  }
}

TEST_F(PcboardTest, NewLayoutFillsTheCallerMembers) {
  ReadNew(10, NewRecord());
  ExpectCaller({.firstName = "WREN",
                .lastName = "HALLOWAY",
                .graphicsLevel = 3,
                .minutesLeft = 45,
                .callerBaud = 38400,
                .commPort = 1,
                .securityLevel = 50});
}

TEST_F(PcboardTest, NewLayoutSpeedPortAndLocal) {
  const struct {
    const char* speed;  // offset 13
    const char* local;  // offset 18
    char port;          // offset 125
    std::int32_t baud;
    int commPort;
    bool localMode;
  } cases[] = {
      {"38400", "Local", '1', 0, 0, true},       // "Local" overrides speed and port
      {"38400", "LOCAL", '1', 38400, 1, false},  // matched case and all
      {"0    ", "     ", '1', 0, 0, true},       // no speed: no port
      {"  300", "     ", '2', 300, 2, false},
      {"2400 ", "     ", '0', 2400, 0, true},  // port 0 is local
      {"2400 ", "     ", 'X', 2400, 0, true},  // a port that is no digit is 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.speed << "|" << c.local << "|" << c.port);
    FreshSession();
    std::string record = NewRecord();
    Put(record, 13, c.speed);
    Put(record, 18, c.local);
    Put(record, 125, std::string(1, c.port));
    ReadNew(10, record);
    EXPECT_EQ(Session().callerBaud, c.baud);
    EXPECT_EQ(Session().commPort, c.commPort);
    EXPECT_EQ(Session().localMode, c.localMode);
  }
}

TEST_F(PcboardTest, NewLayoutGraphicsAndTheRipFlag) {
  const struct {
    std::uint8_t bbsType;
    char flag;          // offset 11
    std::uint8_t bits;  // offset 127
    int level;
  } cases[] = {
      {10, 'Y', 0x02, 3},                     // PCB14 has no RIP flag
      {6, 'Y', 0x02, 5},                      // PCB15 does
      {6, 'N', 0x02, 5},  {6, 'Y', 0xFD, 3},  // every bit but the RIP bit
      {10, 'N', 0x00, 1}, {10, '7', 0x00, 1},
      {10, 'X', 0x00, 1},  // a flag PCBoard never writes: plain text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "type " << int(c.bbsType) << " flag " << c.flag << " bits " << int(c.bits));
    FreshSession();
    std::string record = NewRecord();
    Put(record, 11, std::string(1, c.flag));
    Put(record, 127, std::string(1, static_cast<char>(c.bits)));
    ReadNew(c.bbsType, record);
    EXPECT_EQ(Session().graphicsLevel, c.level);
  }
}

TEST_F(PcboardTest, NewLayoutNames) {
  const struct {
    std::string firstField;  // offset 25, 15 bytes
    std::string fullField;   // offset 84, 25 bytes
    const char* first;
    const char* last;
  } cases[] = {
      // A name of one word: the padding blanks are no blank of the name.
      {Field("WREN", 15), Field("MARSHWIGGLE", 25), "WREN", "MARSHWIGGLE"},
      {Field("WREN", 15), Field("", 25), "WREN", " "},  // no name at all keeps one blank
      {Field("", 15), Field("WREN HALLOWAY", 25), " ", "HALLOWAY"},  // fifteen blanks keep one
      {std::string("WREN\0\0\0\0\0\0\0\0\0\0\0", 15), Field("WREN VAN HALLOWAY", 25), "WREN",
       "VAN HALLOWAY"},
      {Field("wren", 15), Field("wren halloway", 25), "WREN", "HALLOWAY"},
      {Field("A", 15), "ABCDEFGHIJKLMNOPQRSTUVWXY", "A", "ABCDEFGHIJKLMNOPQRSTUVWXY"},  // no blank
      {Field("A", 15), Field(" WREN HALLOWAY", 25), "A",
       "WREN HALLOWAY"},  // a leading blank splits
      {Field("WREN", 15), std::string("WREN\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 25), "WREN",
       "WREN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fullField);
    FreshSession();
    std::string record = NewRecord();
    Put(record, 25, c.firstField);
    Put(record, 84, c.fullField);
    ReadNew(10, record);
    EXPECT_EQ(Session().callerFirstName.Str(), c.first);
    EXPECT_EQ(Session().callerLastName.Str(), c.last);
  }
}

TEST_F(PcboardTest, NewLayoutMinutesAreLittleEndian) {
  const struct {
    std::uint8_t low, high;
    int minutes;
  } cases[] = {
      {0x2C, 0x01, 300},
      {0xB0, 0x04, 999},  // 1200, capped at MAXTIME
      {0xFF, 0xFF, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.minutes);
    FreshSession();
    std::string record = NewRecord();
    Put(record, 109, std::string{static_cast<char>(c.low), static_cast<char>(c.high)});
    ReadNew(10, record);
    EXPECT_EQ(Session().minutesLeft, c.minutes);
  }
}

TEST_F(PcboardTest, OldLayoutFillsTheCallerMembers) {
  configuration.commPort = 2;  // from COMPORT: this layout names no port
  ChangeSession([&](DoorSession& s) {
    s.localMode = true;
    s.securityLevel = 99;
  });
  ReadOld(OldRecord());
  ExpectCaller({.firstName = "WREN",
                .lastName = "HALLOWAY",
                .graphicsLevel = 3,
                .minutesLeft = 14,
                .callerBaud = 9600,
                .commPort = 2,
                .localMode = false,
                .securityLevel = 0});
}

TEST_F(PcboardTest, OldLayoutSpeedCodes) {
  const struct {
    const char* code;  // offsets 10 and 11
    std::int32_t baud;
    bool local;
  } cases[] = {
      {"12", 1200, false}, {"19", 19200, false},  // tested after 1 then 2
      {"24", 2400, false}, {"48", 4800, false},  {"96", 9600, false},
      {"38", 300, false},  {"14", 300, false},  // no match: 300
      {"L ", 300, true},                        // local, the speed left at 300
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    FreshSession();
    std::string record = OldRecord();
    Put(record, 10, c.code);
    ReadOld(record);
    EXPECT_EQ(Session().callerBaud, c.baud);
    EXPECT_EQ(Session().localMode, c.local);
  }
}

TEST_F(PcboardTest, OldLayoutNamesAndGraphics) {
  const struct {
    std::string name;  // offset 14, 25 bytes
    char graphics;     // offset 57
    const char* first;
    const char* last;
    int level;
  } cases[] = {
      {Field("JOHN VAN DYKE", 25), '1', "JOHN", "VANDYKE", 3},
      {std::string("JOHN\0DOE\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 25), '0', "JOHN", "DOE", 1},
      {Field("marshwiggle", 25), ' ', "MARSHWIGGLE", "", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    FreshSession();
    std::string record = OldRecord();
    Put(record, 14, c.name);
    Put(record, 57, std::string(1, c.graphics));
    ReadOld(record);
    EXPECT_EQ(Session().callerFirstName.Str(), c.first);
    EXPECT_EQ(Session().callerLastName.Str(), c.last);
    EXPECT_EQ(Session().graphicsLevel, c.level);
  }
}

TEST_F(PcboardTest, OldLayoutMinutesFromThreeNumbers) {
  const struct {
    double a, b, c;
    int minutes;
  } cases[] = {
      {600, 900, 660, 14},                       // (900 - (660 - 600)) / 60
      {0, 870, 0, 15},                           // 14.5: halves away from zero
      {0, 30, 0.9, 1},                           // each number's fraction is dropped first
      {-600, 900, 660, 0},                       // a negative count is none
      {0, 0, 600, 0},      {0, 100000, 0, 255},  // kept to one byte
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " " << c.b << " " << c.c);
    FreshSession();
    std::string record = OldRecord();
    Put(record, 72, Mbf(c.a));
    Put(record, 76, Mbf(c.b));
    Put(record, 80, Mbf(c.c));
    ReadOld(record);
    EXPECT_EQ(Session().minutesLeft, c.minutes);
  }
}

TEST_F(PcboardTest, FoundInLowerCase) {
  ReadWritten(10, "pcboard.sys", NewRecord());
  EXPECT_EQ(Session().callerBaud, 38400);
  FreshSession();
  TempDir oldDir;
  oldDir.Write("pcboard.sys", OldRecord());
  ReadFrom(4, oldDir.Path() + "/");
  EXPECT_EQ(Session().callerBaud, 9600);
}

TEST_F(PcboardTest, MissingOrShortFileGivesTheLayoutsFramedError) {
  const struct {
    std::uint8_t bbsType;
    std::size_t length;  // bytes of the record written; 0: no file at all
    const char* message;
    const char* reason;
  } cases[] = {
      {10, 0, "... Unable to open pcboard.sys file...", "drop file missing"},
      {6, 127, "... Unable to open pcboard.sys file...", "drop file too short"},
      {4, 0, "Can't read system file PCBOARD.SYS", "drop file missing"},
      {4, 60, "Can't read system file PCBOARD.SYS", "drop file too short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.bbsType) << " " << c.length);
    FreshSession();
    ResetProgramEnd();
    TempDir caseDir;
    if (c.length > 0) caseDir.Write("PCBOARD.SYS", NewRecord().substr(0, c.length));
    EXPECT_EQ(EndLineOf([&] { ReadFrom(c.bbsType, caseDir.Path() + "/"); }),
              "session end: " + std::string(c.reason) + " (exit code 0)");
    EXPECT_EQ(ConsoleRowTrimmed(1), std::string("ERROR: ") + c.message);
    EXPECT_EQ(localConsole.bellsRung, 4);
    EXPECT_EQ(line.TakeSent(), "");
  }
}

}  // namespace
