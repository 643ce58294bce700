// The files that pass between hosts are the same bytes on every one: the
// door on x86-64, arm64 and armhf writes DEZADU.DAT, LEAGUE.DAT and a league
// packet from one table of values as exactly the committed files in
// tests/fixtures/portable (put together by make_fixtures.py there, apart
// from this code), and reads those files back as the same values. The
// values reach where hosts differ: bytes from 0x80 up in names (char is
// signed on x86, unsigned on ARM), both bytes of a play count and every
// byte of a score (byte order, sign), text past a field's length, and
// sequence numbers past 32 bits (a 32-bit long).

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "game/league/league_file.h"
#include "game/league/league_out.h"
#include "game/league/league_packet.h"
#include "game/records/player_file.h"
#include "game/records/player_record.h"
#include "tests/support/shell_fixture.h"

namespace {

std::string Portable(std::string_view name) {
  const auto path = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                    "tests/fixtures/portable" / name;
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) ADD_FAILURE() << "missing fixture " << path;
  return bytes;
}

PlayerRecord Player(std::string_view first, std::string_view last, std::uint16_t plays,
                    std::int32_t best, std::string_view date) {
  PlayerRecord record;
  record.firstName = first;
  record.lastName = last;
  record.playCount = plays;
  record.bestScore = best;
  record.bestDate = date;
  return record;
}

// DEZADU.DAT's records in file order, as make_fixtures.py has them.
std::vector<PlayerRecord> Players() {
  std::vector<PlayerRecord> players = {
      Player("ADA", "BARROW", 0x0102, 700, "03-07-1996"),        // both play-count bytes differ
      Player("ZO\x89", "\x90LAN", 65535, 999999, "02-29-2000"),  // CP437 ë and É
      Player("NEG", "ATIVE", 1, -2, ""),                         // a negative score
      Player("BIG", "SCORE", 2, std::numeric_limits<std::int32_t>::max(), "12-31-2099"),
      Player("CTRL", "\x1b[2J", 3, 50, "01-19-2038"),  // a control byte in a name
      Player("OTTO", "PIPER", 4, std::numeric_limits<std::int32_t>::min(), ""),
      Player("LATE", "DATE", 5, 40, "01-01-2040"),
  };
  players[1].reserved = {0xDE, 0xAD, 0xBE, 0xEF};  // carried, never read
  // Bytes past a name's length, as an older writer left them: carried.
  players[5].firstName.bytes[5] = '\xFF';
  players[5].firstName.bytes[6] = 'o';
  players[5].firstName.bytes[7] = 'l';
  players[5].firstName.bytes[8] = 'd';
  return players;
}

void ExpectSameRecord(const PlayerRecord& got, const PlayerRecord& want, std::size_t index) {
  SCOPED_TRACE("record " + std::to_string(index));
  EXPECT_EQ(got.firstName.length, want.firstName.length);
  EXPECT_EQ(got.firstName.bytes, want.firstName.bytes);
  EXPECT_EQ(got.lastName.length, want.lastName.length);
  EXPECT_EQ(got.lastName.bytes, want.lastName.bytes);
  EXPECT_EQ(got.playCount, want.playCount);
  EXPECT_EQ(got.bestScore, want.bestScore);
  EXPECT_EQ(got.reserved, want.reserved);
  EXPECT_EQ(got.bestDate.length, want.bestDate.length);
  EXPECT_EQ(got.bestDate.bytes, want.bestDate.bytes);
}

constexpr std::int64_t ownSequence = 4294967301;  // 2^32 + 5

// The league: this BBS's section from the players, and another BBS's.
LeaguePacket League(int fromBbs, std::int64_t fromSequence) {
  std::vector<std::string> skipped;
  const LeagueSection own = OwnSection(Players(), 7, ownSequence, "THE LANTERN ROOM \x8E", skipped);
  EXPECT_EQ(skipped, std::vector<std::string>{"BIG SCORE"}) << "a score the league cannot carry";
  const LeagueSection other{412,
                            std::numeric_limits<std::int64_t>::max(),
                            "HERON VALE",
                            {{123456, "11-30-1999", "M\x84RTA LAHTI"}}};
  return {"FENNET", fromBbs, fromSequence, {own, other}};
}

class PortableFilesTest : public ShellFixture {};

TEST_F(PortableFilesTest, PlayerRecordsAreWrittenAndReadAsTheCommittedBytes) {
  const std::vector<PlayerRecord> players = Players();
  RecordFile file;
  ASSERT_EQ(OpenPlayerFile(file, true), PlayerFileOpening::open);
  for (std::size_t i = 0; i < players.size(); ++i) {
    std::string why;
    const auto index = static_cast<std::int64_t>(i);
    ASSERT_TRUE(StorePlayerRecord(file, index, index, players[i], why)) << why;
  }
  ClosePlayerFile(file);
  EXPECT_EQ(StoredRecords(), Portable("DEZADU.DAT"));

  Store(Portable("DEZADU.DAT"));
  ASSERT_EQ(OpenPlayerFile(file, false), PlayerFileOpening::open);
  ASSERT_EQ(WholePlayerRecords(file), static_cast<std::int64_t>(players.size()));
  PlayerScan scan;
  StartPlayerScan(scan, file, WholePlayerRecords(file));
  PlayerRecord record;
  std::int64_t index = 0;
  std::size_t seen = 0;
  while (NextPlayerRecord(scan, record, index)) {
    ASSERT_LT(seen, players.size());
    EXPECT_EQ(index, static_cast<std::int64_t>(seen));
    ExpectSameRecord(record, players[seen], seen);
    ++seen;
  }
  ClosePlayerFile(file);
  EXPECT_EQ(seen, players.size());
}

TEST_F(PortableFilesTest, ALeaguePacketIsWrittenAndReadAsTheCommittedBytes) {
  const LeaguePacket packet = League(7, ownSequence);
  const std::string name = LeaguePacketName("FENNET", 7, ownSequence);
  EXPECT_EQ(name, "FENNET-007-4294967301.fen");
  EXPECT_EQ(LeaguePacketText(packet), Portable(name));

  LeaguePacket read;
  std::string reason;
  ASSERT_TRUE(ParseLeaguePacket(Portable(name), LeagueText::packet, "FENNET", read, reason))
      << reason;
  EXPECT_EQ(read, packet);
}

TEST_F(PortableFilesTest, LeagueDatIsWrittenAndReadAsTheCommittedBytes) {
  const LeaguePacket league = League(0, 0);
  std::string problem;
  ASSERT_TRUE(WriteLeagueFile(league, problem)) << problem;
  EXPECT_EQ(dir.Read("LEAGUE.DAT"), Portable("LEAGUE.DAT"));

  dir.Write("LEAGUE.DAT", Portable("LEAGUE.DAT"));
  LeaguePacket read;
  ASSERT_TRUE(ReadLeagueFile("FENNET", read, problem)) << problem;
  EXPECT_EQ(read, league);
}

}  // namespace
