// A caller's name that is a string of terminal commands: ESC sequences (an
// OSC window title ended by BEL, CSI, ESC c, a DCS ended by ST), BEL, BS, NUL
// and DEL, through every drop-file format and in records already stored in
// DEZADU.DAT. What reaches another caller's high-score screen, and the ansi
// and text bulletins, holds no byte below 0x20 but the door's own CR, LF and
// "ESC [" sequences, and a terminal emulator's window title is never set;
// the record the door stores holds no control byte; a returning caller whose
// stored name holds one still finds the record. One row per format, so that
// CTest runs them side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/harness.h"
#include "tests/e2e/program_run.h"
#include "tests/e2e/record_reader.h"
#include "tests/e2e/session_steps.h"
#include "tests/support/door_files.h"
#include "tests/support/temp_dir.h"
#include "tests/support/vterm_screen.h"

namespace {

// The name, split as the readers split it: 13 bytes, a blank, 11 bytes (25
// in all, as much as INFO.BBS and the PCBOARD.SYS name fields hold).
const std::string hostileFirst =
    "\x1b]0;pw\x07"  // window title "pw"
    "\x1b[2J"        // screen cleared
    "\x1b"
    "c";  // terminal reset
const std::string hostileLast = std::string(
    "\x1bP1$q\x1b\\"  // a DCS request, ended by ST
    "\x07\x08\0\x7f",
    11);
const std::string hostileName = hostileFirst + " " + hostileLast;
// The first name as the door keeps it: each control byte "?", upper case.
constexpr std::string_view keptFirst = "?]0;PW??[2J?C";
constexpr std::string_view keptLastStart = "?P1$Q?\\";

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A stored drop file with some of its lines replaced (numbered from 1), each
// line keeping its own ending.
std::string FixtureWith(const std::string& name,
                        const std::vector<std::pair<int, std::string>>& lines) {
  const std::string text = ReadWhole(FenSourceDir() + "/tests/fixtures/dropfiles/" + name);
  std::vector<std::string> kept;
  std::vector<std::string> ends;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    std::string ending = end < text.size() ? "\n" : "";
    if (!line.empty() && line.back() == '\r') {
      line.pop_back();
      ending = "\r" + ending;
    }
    kept.push_back(line);
    ends.push_back(ending);
    at = end + 1;
  }
  for (const auto& [number, line] : lines) kept.at(static_cast<std::size_t>(number) - 1) = line;
  std::string out;
  for (std::size_t i = 0; i < kept.size(); ++i) out += kept[i] + ends[i];
  return out;
}

void Put(std::string& record, std::size_t offset, std::string_view bytes) {
  record.replace(offset, bytes.size(), bytes);
}

std::string Padded(const std::string& text, std::size_t width) {
  std::string field = text;
  field.resize(width, ' ');
  return field;
}

// PCBOARD.SYS of PCBoard 14 and 15: colour, 38400 on port 1, 45 minutes.
std::string PcboardNew() {
  std::string record(128, ' ');
  Put(record, 11, "Y");
  Put(record, 13, "38400");
  Put(record, 25, Padded(hostileFirst, 15));
  Put(record, 84, Padded(hostileName, 25));
  Put(record, 109, std::string("\x2D\x00", 2));
  Put(record, 125, "1");
  Put(record, 127, std::string(1, '\0'));
  return record;
}

// PCBOARD.SYS of PCBoard 12: colour at 9600; the three times (600, 900 and
// 660 seconds in Microsoft Binary Format) give 14 minutes.
std::string PcboardOld() {
  std::string record(128, ' ');
  Put(record, 10, "96");
  Put(record, 14, Padded(hostileName, 25));
  Put(record, 57, "1");
  Put(record, 72, std::string("\x00\x00\x16\x8a", 4));
  Put(record, 76, std::string("\x00\x00\x61\x8a", 4));
  Put(record, 80, std::string("\x00\x00\x25\x8a", 4));
  return record;
}

struct Format {
  const char* bbsType;   // BBSTYPE
  const char* fileName;  // the drop file
  std::string (*text)();
};

void PrintTo(const Format& format, std::ostream* out) {
  *out << format.fileName << " (" << format.bbsType << ")";
}

const Format formats[] = {
    {"DORINFO1", "DORINFO1.DEF",
     [] {
       return FixtureWith("DORINFO1.DEF", {{7, hostileFirst}, {8, hostileLast}});
     }},
    {"PHOENIX", "INFO.BBS",
     [] {
       return FixtureWith("INFO.BBS", {{1, hostileName}});
     }},
    {"WWIV", "CHAIN.TXT",
     [] {
       return FixtureWith("CHAIN.TXT", {{2, hostileName}});
     }},
    {"DOORSYS", "DOOR.SYS",
     [] {
       return FixtureWith("DOOR.SYS", {{10, hostileName}});
     }},
    {"SPITFIRE", "SFDOORS.DAT",
     [] {
       return FixtureWith("SFDOORS.DAT", {{2, hostileName}});
     }},
    // Line 16 TRUE: ANSI colour, which the game needs.
    {"2AM", "JUMPER.DAT",
     [] {
       return FixtureWith("JUMPER.DAT", {{5, hostileFirst}, {6, hostileLast}, {16, "TRUE"}});
     }},
    {"TRIBBS", "TRIBBS.SYS",
     [] {
       return FixtureWith("TRIBBS.SYS", {{2, hostileName}});
     }},
    {"DOOR32", "DOOR32.SYS",
     [] {
       return FixtureWith("DOOR32.SYS", {{6, hostileName}});
     }},
    {"PCB15", "PCBOARD.SYS", PcboardNew},
    {"PCB12", "PCBOARD.SYS", PcboardOld},
};

// Why bytes are not the door's own, at the first byte that is not: a byte
// below 0x20 or 0x7F other than CR, LF and the ESC of an "ESC [" sequence
// of the kinds the door sends (digits, ";" and "?", then m, f, H, J, K, h
// or l). Empty when every byte is the door's own.
std::string ForeignControl(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte == '\r' || byte == '\n') continue;
    if (byte == 0x1b) {
      std::size_t end = i + 1;
      if (end < bytes.size() && bytes[end] == '[') {
        ++end;
        while (end < bytes.size() && std::strchr("0123456789;?", bytes[end]) != nullptr &&
               bytes[end] != '\0') {
          ++end;
        }
        if (end < bytes.size() && std::strchr("mfHJKhl", bytes[end]) != nullptr &&
            bytes[end] != '\0') {
          i = end;
          continue;
        }
      }
      return "ESC not of the door at byte " + std::to_string(i) + ": " +
             std::string(bytes.substr(i, 12));
    }
    if (byte < 0x20 || byte == 0x7F) {
      return "byte " + std::to_string(byte) + " at byte " + std::to_string(i) + " after " +
             std::string(bytes.substr(i < 20 ? 0 : i - 20, std::min<std::size_t>(i, 20)));
    }
  }
  return "";
}

bool HasControlByte(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) return true;
  }
  return false;
}

// One 83-byte record as an older door may have stored it, names raw.
std::string Record(const std::string& first, const std::string& last, std::uint16_t plays,
                   std::int32_t score, const std::string& date) {
  std::string bytes(83, '\0');
  bytes[0] = static_cast<char>(first.size());
  bytes.replace(1, first.size(), first);
  bytes[31] = static_cast<char>(last.size());
  bytes.replace(32, last.size(), last);
  std::memcpy(&bytes[62], &plays, 2);
  std::memcpy(&bytes[64], &score, 4);
  bytes[72] = static_cast<char>(date.size());
  bytes.replace(73, date.size(), date);
  return bytes;
}

class HostileNames : public ::testing::Test {
 protected:
  void TearDown() override { KillProcessesUnder(dir.Path()); }

  // A session of a caller on standard input and output with the drop file
  // of bbsType, through the intro to the menu; `visit` runs there, then Q.
  // The window title stays untouched all through.
  void Session(const std::string& bbsType, const std::string& fileName, const std::string& text,
               const std::function<void(PtyDoor&, CallerView&)>& visit) {
    dir.Write("DEZADU.CTL", "BBSTYPE " + bbsType + "\r\nSTDIO\r\nLOGFILE door.log\r\n");
    dir.Write(fileName, text);
    PtyDoor door(DoorLaunch(dir.Path()));
    CallerView view(door);
    ASSERT_TRUE(PassIntroToMenu(view)) << door.ScreenText();
    visit(door, view);
    ASSERT_TRUE(QuitFromMenu(view)) << door.ScreenText();
    EXPECT_EQ(door.WaitExit(10000), 0);
    door.Drain(100);
    EXPECT_EQ(door.Screen().TitleChanges(), 0);
    EXPECT_EQ(ForeignControl(door.Received()), "");
    std::remove(dir.File(fileName).c_str());
  }

  // A second caller, ANN LEE, opens the high scores: the bytes of that
  // screen are the door's own, and they show the first caller's name kept.
  void SecondCallerSeesTheHighScores(std::string_view shownName) {
    Session("DOORSYS", "DOOR.SYS", DoorSysText("COM1:", "Ann Lee", 30),
            [&](PtyDoor& door, CallerView& view) {
              door.ClearReceived();
              view.Type("h");
              ASSERT_TRUE(view.WaitForText("H I G H   S C O R E S", 5000)) << door.ScreenText();
              ASSERT_TRUE(view.WaitForText("[= ENTER =]", 5000)) << door.ScreenText();
              const std::string bytes = door.Received();
              EXPECT_EQ(ForeignControl(bytes), "");
              EXPECT_NE(bytes.find(shownName), std::string::npos) << bytes;
              view.Enter();
              ASSERT_TRUE(view.WaitForText(menuPrompt, 5000)) << door.ScreenText();
            });
  }

  // The score bulletins for a BBS menu: the door's own bytes, the name kept.
  void BulletinsShow(std::string_view shownName) {
    for (const char* form : {"ansi", "text"}) {
      SCOPED_TRACE(form);
      const Finished bulletin = RunFen(dir.Path(), {"--scores", form});
      EXPECT_EQ(bulletin.exitCode, 0);
      EXPECT_EQ(ForeignControl(bulletin.out), "");
      EXPECT_NE(bulletin.out.find(shownName), std::string::npos) << bulletin.out;
      CallerScreen screen;
      screen.Feed(bulletin.out);
      EXPECT_EQ(screen.TitleChanges(), 0);
    }
  }

  TempDir dir;
};

// The checks below are worth something only if the emulator reports a title
// when the raw name reaches it, and the scan finds the raw name's bytes.
TEST_F(HostileNames, TheChecksSeeTheRawName) {
  CallerScreen screen;
  screen.Feed(hostileName);
  EXPECT_GT(screen.TitleChanges(), 0);
  EXPECT_NE(ForeignControl(hostileName), "");
  for (const std::string& raw :
       {std::string("\x1b[2J"), std::string("\x07"), std::string(1, '\0')}) {
    EXPECT_EQ(ForeignControl("x" + raw + "\x1b[0m\r\n").empty(), raw == "\x1b[2J") << raw;
  }
}

class HostileNameThroughDropFile : public HostileNames,
                                   public ::testing::WithParamInterface<Format> {};

TEST_P(HostileNameThroughDropFile, IsStoredAndShownWithoutControlBytes) {
  const Format& format = GetParam();
  Session(format.bbsType, format.fileName, format.text(), [](PtyDoor&, CallerView&) {});

  // The new record's name holds no control byte.
  const std::string stored = dir.Read("DEZADU.DAT");
  const StoredRecords records = ReadStoredRecords(dir.File("DEZADU.DAT"));
  ASSERT_EQ(records.players.size(), 1u) << stored;
  const StoredPlayer& player = records.players[0];
  EXPECT_EQ(player.firstName, keptFirst);
  EXPECT_EQ(player.lastName.substr(0, keptLastStart.size()), keptLastStart) << player.lastName;
  EXPECT_FALSE(HasControlByte(player.firstName + player.lastName)) << player.lastName;

  // With a best score the record is on the high-score table.
  std::string withScore = stored;
  const std::int32_t score = 500;
  std::memcpy(&withScore[64], &score, 4);
  Put(withScore, 72, std::string("\x0a") + "03-07-1996");
  dir.Write("DEZADU.DAT", withScore);
  const std::string shownName = std::string(keptFirst) + " " + player.lastName;
  SecondCallerSeesTheHighScores(shownName);
  BulletinsShow(shownName);
}

INSTANTIATE_TEST_SUITE_P(EachFormat, HostileNameThroughDropFile, ::testing::ValuesIn(formats),
                         [](const auto& info) { return std::string(info.param.bbsType); });

// Records an older door stored with control bytes in a name and a date: shown
// kept, and the caller whose stored name holds an ESC finds the record (no
// new one), which the save then stores with the kept name.
TEST_F(HostileNames, StoredRecordsAreShownKeptAndTheReturningCallerFindsHis) {
  // Stored by an older door, upper case as the door keeps every name.
  const std::string returningLast = "RE\x1b[5MED";
  dir.Write("DEZADU.DAT", Record(hostileFirst, hostileLast, 3, 900, "03-07-1996") +
                              Record("IVY", returningLast, 4, 300, "03-08-1996") +
                              Record("BEN", "CRANE", 1, 200, "\x1b[2J\x1b]0;x\x07"));
  Session("DOORSYS", "DOOR.SYS", DoorSysText("COM1:", "Ivy " + returningLast, 30),
          [&](PtyDoor& door, CallerView& view) {
            door.ClearReceived();
            view.Type("h");
            ASSERT_TRUE(view.WaitForText("[= ENTER =]", 5000)) << door.ScreenText();
            const std::string bytes = door.Received();
            EXPECT_EQ(ForeignControl(bytes), "");
            EXPECT_NE(bytes.find("?]0;pw??[2J?c ?P1$q?\\????"), std::string::npos) << bytes;
            EXPECT_NE(bytes.find("?[2J?]0;x?"), std::string::npos) << bytes;
            // The caller's own entry is the highlighted one.
            ASSERT_TRUE(view.WaitForText("IVY RE?[5MED", 2000)) << door.ScreenText();
            EXPECT_EQ(door.Screen().Cell(20, 7).fore, 11) << door.ScreenText();
            EXPECT_EQ(door.Screen().Cell(20, 6).fore, 7) << door.ScreenText();
            view.Enter();
            ASSERT_TRUE(view.WaitForText(menuPrompt, 5000)) << door.ScreenText();
          });

  const StoredRecords records = ReadStoredRecords(dir.File("DEZADU.DAT"));
  ASSERT_EQ(records.players.size(), 3u);
  const StoredPlayer& ivy = records.players[1];
  EXPECT_EQ(ivy.firstName, "IVY");
  EXPECT_EQ(ivy.lastName, "RE?[5MED");
  EXPECT_EQ(ivy.playCount, 5);
  EXPECT_EQ(ivy.bestScore, 300);
  EXPECT_EQ(ivy.bestDate, "03-08-1996");
  BulletinsShow("?]0;pw??[2J?c ?P1$q?\\????");
}

}  // namespace
