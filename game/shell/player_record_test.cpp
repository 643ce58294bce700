#include "game/shell/player_record.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

#include "door/session/door_session.h"
#include "game/round/round_state.h"
#include "game/shell/shell_fixture.h"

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
    frogs[1].score = c.score;
    SavePlayerRecord();
    EXPECT_EQ(File(), RecordBytes("MARSH", "WADER", 6, c.best, c.date)) << c.score;
    EXPECT_EQ(currentPlayer.bestScore, c.best);
  }
}

TEST_F(PlayerRecordTest, QuitWithoutARoundOnlyCountsAndCountWraps) {
  const std::string stored = FixtureRecords("count_at_limit.dat");
  Store(stored);
  PreparePlayerRecord();
  SavePlayerRecord();
  std::string expected = stored;
  expected[83 + 62] = 0;
  expected[83 + 63] = 0;
  // every other byte, the reserved ones and the names' padding included, as it was
  EXPECT_EQ(File(), expected);
  EXPECT_EQ(currentPlayer.playCount, 0);
}

TEST_F(PlayerRecordTest, RoundThenQuitCountsTwice) {
  PreparePlayerRecord();
  frogs[1].score = 42;
  SavePlayerRecord();
  SavePlayerRecord();  // the quit compares the same score again
  EXPECT_EQ(File(), RecordBytes("MARSH", "WADER", 2, 42, "03-07-1996"));
}

TEST_F(PlayerRecordTest, SaveNeverLowersABestStoredByAnotherNode) {
  Store(RecordBytes("MARSH", "WADER", 5, 77, "12-31-1995"));
  PreparePlayerRecord();
  // Meanwhile the same player on another node scores 500 and saves.
  Store(RecordBytes("MARSH", "WADER", 9, 500, "03-06-1996"));
  frogs[1].score = 100;
  SavePlayerRecord();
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
  frogs[1].score = 80;
  SavePlayerRecord();
  EXPECT_EQ(File(), rebuilt.substr(0, 166) + RecordBytes("MARSH", "WADER", 6, 80, "03-07-1996"));
  EXPECT_EQ(currentPlayerIndex, 2);

  // Gone altogether: appended, never over record 1.
  const std::string without =
      RecordBytes("OTTO", "PIPER", 1, 3, "") + RecordBytes("VIC", "WREN", 1, 7, "");
  Store(without);
  frogs[1].score = 0;
  SavePlayerRecord();
  EXPECT_EQ(File(), without + RecordBytes("MARSH", "WADER", 7, 80, "03-07-1996"));
  EXPECT_EQ(currentPlayerIndex, 2);
}

TEST_F(PlayerRecordTest, UnreachableFileIsSkippedAndALaterSaveAppends) {
  // A directory in the file's place can be neither opened nor created.
  std::filesystem::create_directory(dir.File("DEZADU.DAT"));
  PreparePlayerRecord();
  EXPECT_FALSE(currentPlayerPlaced);
  EXPECT_EQ(currentPlayerIndex, 0);
  EXPECT_EQ(currentPlayer.firstName, "MARSH");

  frogs[1].score = 30;
  SavePlayerRecord();  // skipped; the change stays in memory
  EXPECT_EQ(currentPlayer.bestScore, 30);
  EXPECT_EQ(currentPlayer.playCount, 1);

  std::filesystem::remove(dir.File("DEZADU.DAT"));
  const std::string other = RecordBytes("OTTO", "PIPER", 1, 3, "");
  Store(other);
  frogs[1].score = 0;
  SavePlayerRecord();
  EXPECT_EQ(File(), other + RecordBytes("MARSH", "WADER", 2, 30, "03-07-1996"));
  EXPECT_EQ(currentPlayerIndex, 1);
  EXPECT_TRUE(currentPlayerPlaced);
}

TEST_F(PlayerRecordTest, FileVanishedDuringTheRunIsCreatedAgain) {
  Store(RecordBytes("OTTO", "PIPER", 1, 3, "") + RecordBytes("MARSH", "WADER", 5, 77, ""));
  PreparePlayerRecord();
  std::filesystem::remove(dir.File("DEZADU.DAT"));
  SavePlayerRecord();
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
  frogs[1].score = 9;
  SavePlayerRecord();
  EXPECT_EQ(File(), many);

  doorSession.callerFirstName = "RUTH";
  doorSession.callerLastName = "LAST";
  PreparePlayerRecord();
  EXPECT_TRUE(currentPlayerPlaced);
  EXPECT_EQ(currentPlayerIndex, 32767);
  SavePlayerRecord();
  const std::string after = File();
  EXPECT_EQ(PlayCountAt(after, 32767), 3);
  EXPECT_EQ(BestScoreAt(after, 32767), 9);
  EXPECT_EQ(DateAt(after, 32767), "03-07-1996");
  EXPECT_EQ(after.size(), many.size());
}

TEST_F(PlayerRecordTest, WriteFaultEndsTheProgramWithTheErrorNumber) {
  // A file-size limit of 0 makes every write to the file fail (EFBIG), as a
  // full disk would; SIGXFSZ is ignored so that the write returns its error.
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit none = saved;
  none.rlim_cur = 0;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
  const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
  const int code = ExitCodeOf([] { PreparePlayerRecord(); });
  std::signal(SIGXFSZ, savedSignal);
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(code, EFBIG);
}

}  // namespace
