// LEAGUE.DAT: the merge rule of an import, the league table read from the
// file, this BBS's own section from DEZADU.DAT's records, and a reader that
// always sees a whole table while another process keeps importing.

#include "game/league/league_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>
#include <vector>

#include "door/record/door_configuration.h"
#include "game/league/league_in.h"
#include "game/league/league_out.h"
#include "game/league/league_table.h"
#include "tests/support/temp_dir.h"

namespace {

LeagueSection Section(int bbs, std::int64_t sequence, std::vector<std::int32_t> scores = {}) {
  LeagueSection section{bbs, sequence, "BBS " + std::to_string(bbs), {}};
  int n = 0;
  for (const std::int32_t score : scores) {
    section.entries.push_back(
        {score, "01-02-2020", "P" + std::to_string(bbs) + "-" + std::to_string(++n)});
  }
  return section;
}

LeaguePacket League(std::vector<LeagueSection> sections) {
  return {"FENNET", 0, 0, std::move(sections)};
}

std::vector<int> Numbers(const LeaguePacket& league) {
  std::vector<int> numbers;
  for (const LeagueSection& section : league.sections) numbers.push_back(section.bbsNumber);
  return numbers;
}

TEST(LeagueMerge, ANewerSectionReplacesAndAnOlderOneIsKeptOut) {
  LeaguePacket league = League({Section(2, 5, {10}), Section(7, 3, {70})});
  const LeagueMerge merge = MergeSections(
      league, {Section(7, 2, {1}), Section(2, 5, {2}), Section(2, 6, {20}), Section(4, 1, {40})},
      1);
  EXPECT_EQ(merge.taken, 2);  // BBS 2's sequence 6 and the new BBS 4
  EXPECT_EQ(merge.older, 2);  // BBS 7's 2 below the stored 3, BBS 2's 5 equal to it
  EXPECT_EQ(Numbers(league), (std::vector<int>{2, 4, 7})) << "kept in BBS number order";
  EXPECT_EQ(league.sections[0], Section(2, 6, {20}));
  EXPECT_EQ(league.sections[2], Section(7, 3, {70}));
}

TEST(LeagueMerge, OurOwnNumberFromElsewhereIsIgnored) {
  LeaguePacket league = League({Section(3, 2, {30})});
  const LeagueMerge merge = MergeSections(league, {Section(3, 99, {999})}, 3);
  EXPECT_EQ(merge.own, 1);
  EXPECT_EQ(merge.taken, 0);
  EXPECT_EQ(league.sections[0], Section(3, 2, {30}));
  // Our own fresh section goes in whatever its sequence.
  PutOwnSection(league, Section(3, 1, {31}));
  EXPECT_EQ(league.sections[0], Section(3, 1, {31}));
}

TEST(LeagueMerge, TheSamePacketTwiceChangesNothing) {
  const std::vector<LeagueSection> packet = {Section(5, 4, {50, 40}), Section(9, 2, {90})};
  LeaguePacket league = League({Section(1, 1, {10})});
  EXPECT_EQ(MergeSections(league, packet, 1).taken, 2);
  const LeaguePacket once = league;
  const LeagueMerge again = MergeSections(league, packet, 1);
  EXPECT_EQ(again.taken, 0);
  EXPECT_EQ(again.older, 2);
  EXPECT_EQ(league, once);
}

class LeagueFileTest : public testing::Test {
 protected:
  TempDir dir;
  ScopedWorkingDirectory inDir{dir.Path()};
};

TEST_F(LeagueFileTest, TheTableIsTheTenBestTiesInFileOrder) {
  std::string problem;
  ASSERT_TRUE(
      WriteLeagueFile(League({Section(1, 1, {500, 300, 300}), Section(2, 1, {700, 300, 100, 50}),
                              Section(3, 1, {300, 200, 90, 80, 70})}),
                      problem))
      << problem;
  LeagueTable table;
  ASSERT_TRUE(LoadLeagueTable(table, problem)) << problem;
  ASSERT_EQ(table.entryCount, 10);
  const std::vector<std::string> expected = {"P2-1", "P1-1", "P1-2", "P1-3", "P2-2",
                                             "P3-1", "P3-2", "P2-3", "P3-3", "P3-4"};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(table.rows[i].name, expected[i]) << i;
  EXPECT_EQ(table.rows[0].bbsNumber, 2);
  EXPECT_EQ(table.rows[0].bbsName, "BBS 2");
  EXPECT_EQ(table.rows[0].score, 700);
  EXPECT_EQ(table.rows[0].date, "01-02-2020");
}

TEST_F(LeagueFileTest, NoFileIsAnEmptyTableAndABadOneAFault) {
  LeagueTable table;
  std::string problem;
  EXPECT_TRUE(LoadLeagueTable(table, problem));
  EXPECT_EQ(table.entryCount, 0);

  ASSERT_TRUE(WriteLeagueFile(League({Section(1, 1, {5})}), problem));
  std::string bytes = dir.Read("LEAGUE.DAT");
  bytes[bytes.find("P1-1")] = 'Q';
  dir.Write("LEAGUE.DAT", bytes);
  EXPECT_FALSE(LoadLeagueTable(table, problem));
  EXPECT_EQ(problem, "LEAGUE.DAT: checksum does not match");
  EXPECT_EQ(table.entryCount, 0);

  // A FIFO in its place is never opened in a way that waits for a writer.
  std::remove(dir.File("LEAGUE.DAT").c_str());
  ASSERT_EQ(mkfifo(dir.File("LEAGUE.DAT").c_str(), 0644), 0);
  EXPECT_FALSE(LoadLeagueTable(table, problem));
  EXPECT_EQ(problem, "LEAGUE.DAT: not a readable regular file");
}

PlayerRecord Player(const std::string& first, const std::string& last, std::int32_t score,
                    const std::string& date = "03-07-1996") {
  PlayerRecord record;
  record.firstName = first;
  record.lastName = last;
  record.bestScore = score;
  record.bestDate = date;
  return record;
}

TEST(LeagueOwnSection, TheTenBestPlayersOfTheRecords) {
  std::vector<PlayerRecord> records = {Player("NONE", "YET", 0)};
  for (int i = 1; i <= 11; ++i) records.push_back(Player("P", std::to_string(i), 10 * i));
  records.push_back(Player("TIE", "LATE", 110));  // equals P 11, comes after it
  records.push_back(Player("ESC", "\x1b[2J", 500));
  records.push_back(Player("BAD", "DATE", 900, "13-45-1996"));
  records.push_back(Player("HUGE", "SCORE", 1000000));
  std::vector<std::string> skipped;
  const LeagueSection section = OwnSection(records, 4, 9, "Reed Bed", skipped);
  EXPECT_EQ(section.bbsNumber, 4);
  EXPECT_EQ(section.sequence, 9);
  EXPECT_EQ(section.bbsName, "Reed Bed");
  std::vector<std::string> names;
  for (const LeagueEntry& entry : section.entries) names.push_back(entry.name);
  EXPECT_EQ(names, (std::vector<std::string>{"ESC ?[2J", "P 11", "TIE LATE", "P 10", "P 9", "P 8",
                                             "P 7", "P 6", "P 5", "P 4"}));
  EXPECT_EQ(skipped, (std::vector<std::string>{"BAD DATE", "HUGE SCORE"}));
}

// A page drawn while an import runs in another process: every read sees a
// whole table, one import's or the next one's, and never a failed parse.
TEST_F(LeagueFileTest, AReaderAlwaysSeesAWholeTableWhileAnotherProcessImports) {
  ASSERT_EQ(mkdir(dir.File("inbound").c_str(), 0755), 0);
  std::string problem;
  ASSERT_TRUE(WriteLeagueFile(League({Section(2, 1, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1})}), problem));

  const pid_t importer = fork();
  ASSERT_GE(importer, 0);
  if (importer == 0) {
    DoorConfiguration configuration;
    configuration.leagueName = "FENNET";
    configuration.leagueBbsNumber = 1;
    for (std::int64_t sequence = 2; sequence < 100000; ++sequence) {
      // Ten scores counting down from a top that changes with every packet.
      std::vector<std::int32_t> scores;
      const auto top = static_cast<std::int32_t>(100 + sequence % 5000);
      for (int k = 0; k < 10; ++k) scores.push_back(top - k);
      LeaguePacket packet = League({Section(2, sequence, scores)});
      packet.fromBbs = 2;
      packet.fromSequence = sequence;
      dir.Write("inbound/P.fen", LeaguePacketText(packet));
      if (RunLeagueIn(configuration, dir.File("inbound")) != 0) _exit(1);
    }
    _exit(0);
  }
  std::set<std::int32_t> tops;
  int failures = 0;
  for (int read = 0; read < 3000 && failures == 0; ++read) {
    LeagueTable table;
    if (!LoadLeagueTable(table, problem) || table.entryCount != 10) {
      ++failures;
      ADD_FAILURE() << "read " << read << ": " << problem << " (" << table.entryCount << " rows)";
      break;
    }
    for (int k = 1; k < 10; ++k) {
      if (table.rows[k].score != table.rows[0].score - k) {
        ++failures;
        ADD_FAILURE() << "read " << read << ": rows of two imports mixed";
      }
    }
    tops.insert(table.rows[0].score);
  }
  kill(importer, SIGKILL);
  int status = 0;
  waitpid(importer, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status)) << "the importer stopped on its own: " << status;
  EXPECT_GT(tops.size(), 2u) << "the reads did not overlap the imports";
}

}  // namespace
