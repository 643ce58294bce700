#include "game/records/player_record.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "door/record/door_session.h"
#include "platform/file_faults.h"
#include "platform/local_console.h"
#include "platform/program_end.h"
#include "tests/support/forked_child.h"
#include "tests/support/shell_fixture.h"
#include "tests/support/system_log_socket.h"

namespace {

std::uint16_t PlayCountAt(const std::string& file, int index) {
  const auto* p = reinterpret_cast<const unsigned char*>(file.data()) + 83 * index + 62;
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::int32_t BestScoreAt(const std::string& file, int index) {
  const auto* p = reinterpret_cast<const unsigned char*>(file.data()) + 83 * index + 64;
  return static_cast<std::int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                   (static_cast<std::uint32_t>(p[3]) << 24));
}

std::string DateAt(const std::string& file, int index) {
  const char* p = file.data() + 83 * index + 72;
  return std::string(p + 1, static_cast<unsigned char>(p[0]));
}

class PlayerRecordTest : public ShellFixture {
 protected:
  std::string File() const { return StoredRecords(); }
};

TEST(PlayerRecordLayout, EncodesFieldByFieldLittleEndian) {
  PlayerRecord record;
  record.firstName = "MARSH";
  record.lastName = "WADER";
  record.playCount = 0x1234;
  record.bestScore = -2;
  record.reserved = {1, 2, 3, 4};
  record.bestDate = "03-07-1996";
  const PlayerRecordBytes bytes = EncodePlayerRecord(record);
  std::string expected = RecordBytes("MARSH", "WADER", 0x1234, -2, "03-07-1996");
  expected.replace(68, 4, "\x01\x02\x03\x04");
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected);

  const PlayerRecord back = DecodePlayerRecord(bytes.data());
  EXPECT_EQ(back.firstName, "MARSH");
  EXPECT_EQ(back.lastName, "WADER");
  EXPECT_EQ(back.playCount, 0x1234);
  EXPECT_EQ(back.bestScore, -2);
  EXPECT_EQ(back.reserved, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
  EXPECT_EQ(back.bestDate, "03-07-1996");
}

TEST(PlayerRecordLayout, CarriesPaddingAndClampsDamagedLengths) {
  std::string bytes = RecordBytes("AB", "CD", 1, 5, "01-01-1996");
  bytes[5] = '~';        // padding after the first name
  bytes[0] = char(200);  // first name longer than its field
  bytes[72] = char(11);  // date longer than its field
  const PlayerRecord record =
      DecodePlayerRecord(reinterpret_cast<const std::uint8_t*>(bytes.data()));
  EXPECT_EQ(record.firstName.Size(), 30u);
  EXPECT_EQ(record.bestDate.Size(), 10u);
  EXPECT_EQ(record.lastName, "CD");
  const PlayerRecordBytes again = EncodePlayerRecord(record);
  EXPECT_EQ(again[5], '~');
  EXPECT_EQ(again[0], 30);
}

TEST(PlayerRecordLayout, DateTextIsMonthDayYear) {
  EXPECT_EQ(DateText({1996, 3, 7}), "03-07-1996");
  EXPECT_EQ(DateText({2031, 12, 25}), "12-25-2031");
}

TEST_F(PlayerRecordTest, FirstCallerCreatesTheFileWithOneFreshRecord) {
  PreparePlayerRecord();
  EXPECT_EQ(File(), RecordBytes("MARSH", "WADER", 0, 0, ""));
  EXPECT_EQ(currentPlayerIndex, 0);
  EXPECT_TRUE(currentPlayerPlaced);
}

TEST_F(PlayerRecordTest, KnownCallerIsFoundAndNothingIsWritten) {
  const std::string stored = FixtureRecords("count_at_limit.dat");
  Store(stored);
  // An old modification time shows whether anything was written.
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
  std::filesystem::last_write_time(dir.File("DEZADU.DAT"), old);
  PreparePlayerRecord();
  EXPECT_EQ(File(), stored);
  EXPECT_EQ(std::filesystem::last_write_time(dir.File("DEZADU.DAT")), old);
  EXPECT_EQ(currentPlayerIndex, 1);
  EXPECT_EQ(currentPlayer.bestScore, 77);
  EXPECT_EQ(currentPlayer.bestDate, "12-31-1995");
  EXPECT_EQ(currentPlayer.playCount, 65535);
}

TEST_F(PlayerRecordTest, NamesMatchWholeAndByCase) {
  struct Case {
    const char* what;
    const char* first;
    const char* last;
  };
  // Each stored player is someone else; the caller gets a record of his own.
  const Case cases[] = {
      {"other case", "Marsh", "Wader"},
      {"same first name", "MARSH", "HARRIER"},
      {"a prefix", "MARSH", "WADE"},
      {"a longer name", "MARSHA", "WADER"},
  };
  for (const Case& c : cases) {
    const std::string stored = RecordBytes(c.first, c.last, 4, 9, "01-01-1996");
    Store(stored);
    PreparePlayerRecord();
    EXPECT_EQ(File(), stored + RecordBytes("MARSH", "WADER", 0, 0, "")) << c.what;
    EXPECT_EQ(currentPlayerIndex, 1) << c.what;
  }
}

TEST_F(PlayerRecordTest, NewCallerIsAppendedOverATornTail) {
  const std::string stored = FixtureRecords("torn_tail.dat");
  ASSERT_EQ(stored.size(), 2u * 83 + 40);
  Store(stored);
  PreparePlayerRecord();
  EXPECT_EQ(currentPlayerIndex, 2);
  EXPECT_EQ(File(), stored.substr(0, 166) + RecordBytes("MARSH", "WADER", 0, 0, ""));
}

TEST_F(PlayerRecordTest, SaveRaisesTheBestOnlyOnAHigherScore) {
  struct Case {
    std::int32_t score;
    std::int32_t best;
    const char* date;
  };
  const Case cases[] = {
      {76, 77, "12-31-1995"},  // lower
      {77, 77, "12-31-1995"},  // equal changes neither
      {78, 78, "03-07-1996"},  // higher: today on the fake clock
  };
  for (const Case& c : cases) {
    Store(RecordBytes("MARSH", "WADER", 5, 77, "12-31-1995"));
    PreparePlayerRecord();
    SavePlayerRecord(c.score);
    EXPECT_EQ(File(), RecordBytes("MARSH", "WADER", 6, c.best, c.date)) << c.score;
    EXPECT_EQ(currentPlayer.bestScore, c.best);
  }
}

TEST_F(PlayerRecordTest, QuitWithoutARoundOnlyCountsAndCountWraps) {
  const std::string stored = FixtureRecords("count_at_limit.dat");
  Store(stored);
  PreparePlayerRecord();
  SavePlayerRecord(0);
  std::string expected = stored;
  expected[83 + 62] = 0;
  expected[83 + 63] = 0;
  // every other byte, the reserved ones and the names' padding included, as it was
  EXPECT_EQ(File(), expected);
  EXPECT_EQ(currentPlayer.playCount, 0);
}

TEST_F(PlayerRecordTest, RoundThenQuitCountsTwice) {
  PreparePlayerRecord();
  SavePlayerRecord(42);
  SavePlayerRecord(42);  // the quit compares the same score again
  EXPECT_EQ(File(), RecordBytes("MARSH", "WADER", 2, 42, "03-07-1996"));
}

TEST_F(PlayerRecordTest, SaveNeverLowersABestStoredByAnotherNode) {
  Store(RecordBytes("MARSH", "WADER", 5, 77, "12-31-1995"));
  PreparePlayerRecord();
  // Meanwhile the same player on another node scores 500 and saves.
  Store(RecordBytes("MARSH", "WADER", 9, 500, "03-06-1996"));
  SavePlayerRecord(100);
  EXPECT_EQ(File(), RecordBytes("MARSH", "WADER", 10, 500, "03-06-1996"));
  EXPECT_EQ(currentPlayer.bestScore, 500);
}

TEST_F(PlayerRecordTest, SaveDoesNotWriteOverARecordThatIsNoLongerTheCallers) {
  Store(RecordBytes("OTTO", "PIPER", 1, 3, "") + RecordBytes("MARSH", "WADER", 5, 77, ""));
  PreparePlayerRecord();
  ASSERT_EQ(currentPlayerIndex, 1);

  // The file was rebuilt: record 1 is someone else now, the caller is at 2.
  const std::string rebuilt = RecordBytes("OTTO", "PIPER", 1, 3, "") +
                              RecordBytes("VIC", "WREN", 1, 7, "") +
                              RecordBytes("MARSH", "WADER", 5, 77, "");
  Store(rebuilt);
  SavePlayerRecord(80);
  EXPECT_EQ(File(), rebuilt.substr(0, 166) + RecordBytes("MARSH", "WADER", 6, 80, "03-07-1996"));
  EXPECT_EQ(currentPlayerIndex, 2);

  // Gone altogether: appended, never over record 1.
  const std::string without =
      RecordBytes("OTTO", "PIPER", 1, 3, "") + RecordBytes("VIC", "WREN", 1, 7, "");
  Store(without);
  SavePlayerRecord(0);
  EXPECT_EQ(File(), without + RecordBytes("MARSH", "WADER", 7, 80, "03-07-1996"));
  EXPECT_EQ(currentPlayerIndex, 2);
}

TEST_F(PlayerRecordTest, FileThatCannotBeOpenedKeepsNoScoreAndSaysWhy) {
  struct Case {
    const char* what;
    void (*place)(const TempDir& dir);
    const char* why;
  };
  const Case cases[] = {
      {"a directory in the file's place",
       [](const TempDir& dir) { std::filesystem::create_directory(dir.File("DEZADU.DAT")); },
       "cannot be opened (Is a directory)"},
      {"a name that leads into a missing directory",
       [](const TempDir& dir) {
         std::filesystem::create_symlink(dir.File("gone/DEZADU.DAT"), dir.File("DEZADU.DAT"));
       },
       "cannot be created (No such file or directory)"},
  };
  int caseNumber = 0;
  for (const Case& c : cases) {
    SetUp();
    CaughtSystemLog systemLog(dir.File("log" + std::to_string(++caseNumber) + ".sock"));
    ChangeSession([&](DoorSession& s) { s.configuration.logFilePath = dir.File("door.log"); });
    c.place(dir);
    PreparePlayerRecord();
    const std::string notice = std::string("Scores will not be kept: DEZADU.DAT ") + c.why;
    const std::vector<std::string> systemLines = systemLog.Lines();
    ASSERT_EQ(systemLines.size(), 1u) << c.what;
    EXPECT_NE(systemLines[0].find(": node 1 MARSH WADER: " + notice), std::string::npos)
        << systemLines[0];
    EXPECT_FALSE(currentPlayerPlaced) << c.what;
    EXPECT_EQ(currentPlayer.firstName, "MARSH") << c.what;
    // Said on the sysop's screen and in the log, nothing to the caller.
    const std::string rows = ConsoleRowText(1) + ConsoleRowText(2);  // wrapped when long
    EXPECT_EQ(rows.substr(0, notice.size()), notice) << c.what;
    EXPECT_EQ(line.TakeSent(), "") << c.what;

    // The run keeps no score, even once the file could be reached again; the
    // round stays in memory, and nothing more is said.
    std::filesystem::remove(dir.File("DEZADU.DAT"));
    SavePlayerRecord(30);
    EXPECT_FALSE(std::filesystem::exists(dir.File("DEZADU.DAT"))) << c.what;
    EXPECT_EQ(currentPlayer.bestScore, 30) << c.what;
    EXPECT_EQ(currentPlayer.playCount, 1) << c.what;
    const std::string log = dir.Read("door.log");
    EXPECT_NE(log.find(": " + notice + "\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Scores"), log.rfind("Scores")) << log;
    std::filesystem::remove(dir.File("door.log"));
  }
}

TEST_F(PlayerRecordTest, FileLostDuringTheRunIsSaidInTheLogsOnly) {
  CaughtSystemLog systemLog(dir.File("log.sock"));
  ChangeSession([&](DoorSession& s) { s.configuration.logFilePath = dir.File("door.log"); });
  Store(RecordBytes("MARSH", "WADER", 5, 77, ""));
  PreparePlayerRecord();
  ASSERT_TRUE(currentPlayerPlaced);
  std::filesystem::remove(dir.File("DEZADU.DAT"));
  std::filesystem::create_directory(dir.File("DEZADU.DAT"));
  SavePlayerRecord(90);
  EXPECT_FALSE(currentPlayerPlaced);
  // The sysop's screen shows the caller's; the notice goes to the log.
  EXPECT_TRUE(BlankRow(1));
  std::filesystem::remove(dir.File("DEZADU.DAT"));
  SavePlayerRecord(90);  // skipped: the log has said the scores are not kept
  EXPECT_FALSE(std::filesystem::exists(dir.File("DEZADU.DAT")));
  const std::string log = dir.Read("door.log");
  const std::string notice =
      "Scores will not be kept: DEZADU.DAT cannot be opened (Is a directory)";
  EXPECT_NE(log.find(notice), std::string::npos) << log;
  EXPECT_EQ(log.find("Scores"), log.rfind("Scores")) << log;
  const std::vector<std::string> systemLines = systemLog.Lines();
  ASSERT_EQ(systemLines.size(), 1u);
  EXPECT_NE(systemLines[0].find(notice), std::string::npos) << systemLines[0];
}

TEST_F(PlayerRecordTest, FileVanishedDuringTheRunIsCreatedAgain) {
  Store(RecordBytes("OTTO", "PIPER", 1, 3, "") + RecordBytes("MARSH", "WADER", 5, 77, ""));
  PreparePlayerRecord();
  std::filesystem::remove(dir.File("DEZADU.DAT"));
  SavePlayerRecord(0);
  EXPECT_EQ(File(), RecordBytes("MARSH", "WADER", 6, 77, ""));
  EXPECT_EQ(currentPlayerIndex, 0);
}

TEST_F(PlayerRecordTest, FullFileTakesNoNewCallerButFindsTheLastAddressableRecord) {
  // 32769 records: numbers 0..32767 are addressable, 32768 is not.
  std::string many;
  const std::string filler = RecordBytes("OTTO", "PIPER", 1, 3, "");
  for (int i = 0; i < 32767; ++i) many += filler;
  many += RecordBytes("RUTH", "LAST", 2, 4, "");
  many += RecordBytes("MARSH", "WADER", 5, 6, "");  // number 32768
  Store(many);

  PreparePlayerRecord();  // the record beyond the numbers is not used
  EXPECT_FALSE(currentPlayerPlaced);
  SavePlayerRecord(9);
  EXPECT_EQ(File(), many);

  ChangeSession([&](DoorSession& s) {
    s.callerFirstName = "RUTH";
    s.callerLastName = "LAST";
  });
  PreparePlayerRecord();
  EXPECT_TRUE(currentPlayerPlaced);
  EXPECT_EQ(currentPlayerIndex, 32767);
  SavePlayerRecord(9);
  const std::string after = File();
  EXPECT_EQ(PlayCountAt(after, 32767), 3);
  EXPECT_EQ(BestScoreAt(after, 32767), 9);
  EXPECT_EQ(DateAt(after, 32767), "03-07-1996");
  EXPECT_EQ(after.size(), many.size());
}

// An append that meets the file-size limit (EFBIG, as a full disk gives
// ENOSPC) is cut back to the whole records, under the lock; the caller plays
// on without a stored record and the log says why. Each case runs in a forked
// child, the only process that has the limit.
TEST_F(PlayerRecordTest, AppendWithoutRoomIsCutBackAndKeepsNoScore) {
  const std::string two =
      RecordBytes("OTTO", "PIPER", 1, 3, "") + RecordBytes("VIC", "WREN", 1, 7, "");
  struct Case {
    const char* what;
    std::string stored;
    std::int64_t limit;
    bool atStartUp;  // else the record was placed, then the file rebuilt without it
  };
  const Case cases[] = {
      {"no room at all", two, 166, true},
      {"room for 40 bytes of the record", two, 206, true},
      {"over a torn tail, at the tail's end", FixtureRecords("torn_tail.dat"), 206, true},
      {"a save's append", two, 206, false},
  };
  for (const Case& c : cases) {
    SetUp();
    ChangeSession([&](DoorSession& s) { s.configuration.logFilePath = dir.File("door.log"); });
    std::filesystem::remove(dir.File("door.log"));
    if (!c.atStartUp) Store(RecordBytes("MARSH", "WADER", 5, 77, ""));
    const int result = RunInChild([&] {
      InstallSignalHandlers();
      LimitFileSize(c.limit);
      try {
        if (!c.atStartUp) {
          PreparePlayerRecord();
          if (!currentPlayerPlaced) return 2;
          Store(c.stored);
        } else {
          Store(c.stored);
          PreparePlayerRecord();
        }
        SavePlayerRecord(40);  // a save's append fails here; at start-up it is skipped
        SavePlayerRecord(40);  // skipped: nothing is tried again
        if (currentPlayerPlaced) return 3;
      } catch (const SessionEnd& ended) {
        return 100 + ended.exitCode;
      }
      return 0;
    });
    EXPECT_EQ(result, 0) << c.what;
    EXPECT_EQ(File(), c.stored.substr(0, c.stored.size() / 83 * 83)) << c.what;
    const std::string log = dir.Read("door.log");
    EXPECT_EQ(log.find("Scores will not be kept: DEZADU.DAT cannot be written (File too large)"),
              log.rfind("Scores will not be kept"))
        << c.what << "\n"
        << log;
    EXPECT_NE(log.find("Scores will not be kept"), std::string::npos) << c.what;
  }
}

TEST_F(PlayerRecordTest, FullFileSaysSoAtStartUp) {
  ChangeSession([&](DoorSession& s) { s.configuration.logFilePath = dir.File("door.log"); });
  Store(std::string(83 * 32768, '\0'));
  PreparePlayerRecord();
  EXPECT_FALSE(currentPlayerPlaced);
  EXPECT_NE(
      dir.Read("door.log").find("Scores will not be kept: DEZADU.DAT is full (32768 records)"),
      std::string::npos);
}

TEST_F(PlayerRecordTest, OtherWriteFaultsEndTheProgramWithTheErrorNumber) {
  // A file sealed against writing refuses every write with EPERM.
  const int sealed = memfd_create("sealed", MFD_ALLOW_SEALING);
  ASSERT_GE(sealed, 0);
  ASSERT_EQ(write(sealed, RecordBytes("OTTO", "PIPER", 1, 3, "").data(), 83), 83);
  ASSERT_EQ(fcntl(sealed, F_ADD_SEALS, F_SEAL_WRITE), 0);
  std::filesystem::create_symlink("/proc/self/fd/" + std::to_string(sealed),
                                  dir.File("DEZADU.DAT"));
  CaughtSystemLog systemLog(dir.File("log.sock"));
  EXPECT_EQ(ExitCodeOf([] { PreparePlayerRecord(); }), EPERM);
  close(sealed);
  // Why the door ended is an error line of the system log too.
  const std::vector<std::string> systemLines = systemLog.Lines();
  ASSERT_EQ(systemLines.size(), 1u);
  EXPECT_NE(systemLines[0].find(": error: DEZADU.DAT fault, the door ends: " + ErrorText(EPERM)),
            std::string::npos)
      << systemLines[0];
}

}  // namespace
