// The league's text format: the exact bytes written, and every check on
// reading, as a table of hostile variants of one good packet. Packets come
// from other systems, so each fault must reject the whole packet with a
// reason, never crash, never let a control byte through.

#include "game/league/league_packet.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>

#include "platform/crc32.h"

namespace {

const std::string goodBody =
    "FENLEAGUE 1\r\n"
    "LEAGUE FENNET\r\n"
    "FROM 2 7\r\n"
    "BBS 2 7 The Reed Bed\r\n"
    "ENTRY 120 03-07-1996 ANN LEE\r\n"
    "ENTRY 40 12-24-2026 BOB MARSH\r\n";

// The body with its CRC32 line, as a sender would write it.
std::string Signed(const std::string& body) {
  char line[32];
  std::snprintf(line, sizeof line, "CRC32 %08X\r\n", static_cast<unsigned>(Crc32(body)));
  return body + line;
}

// goodBody with one text replaced, signed again: the checksum is right, so
// the check under test is the one that must fail.
std::string Replaced(const std::string& from, const std::string& to) {
  std::string body = goodBody;
  const std::size_t at = body.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  body.replace(at, from.size(), to);
  return Signed(body);
}

std::string ElevenEntries() {
  std::string body = "FENLEAGUE 1\r\nLEAGUE FENNET\r\nFROM 2 7\r\nBBS 2 7 Reed\r\n";
  for (int i = 0; i < 11; ++i) body += "ENTRY " + std::to_string(100 - i) + " 01-01-2000 P\r\n";
  return Signed(body);
}

std::string RandomBytes(std::size_t n) {
  std::mt19937 random(1234);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

LeaguePacket GoodPacket() {
  return {
      "FENNET",
      2,
      7,
      {{2, 7, "The Reed Bed", {{120, "03-07-1996", "ANN LEE"}, {40, "12-24-2026", "BOB MARSH"}}}}};
}

TEST(LeaguePacket, IsWrittenByteForByteAsTheFormatSays) {
  // The checksum was computed independently (python3: zlib.crc32).
  EXPECT_EQ(LeaguePacketText(GoodPacket()), goodBody + "CRC32 7DAD0F01\r\n");
}

TEST(LeaguePacket, ReadsBackWhatItWrites) {
  LeaguePacket packet = GoodPacket();
  // The widest values the format holds, CP437 letters included.
  packet.fromSequence = INT64_MAX;
  packet.sections.push_back({999, INT64_MAX, std::string(70, '\x8E'), {}});
  for (int i = 0; i < 10; ++i) {
    packet.sections.back().entries.push_back(
        {999999 - i, "02-29-2000", std::string(30, 'A') + " " + std::string(30, '\xFE')});
  }
  packet.sections.push_back({5, 1, "Empty Board", {}});
  LeaguePacket read;
  std::string reason;
  ASSERT_TRUE(
      ParseLeaguePacket(LeaguePacketText(packet), LeagueText::packet, "FENNET", read, reason))
      << reason;
  EXPECT_EQ(read, packet);
}

struct HostileCase {
  const char* what;
  std::function<std::string()> bytes;
  const char* reason;  // the start of the reason given
};

const HostileCase hostileCases[] = {
    {"nothing at all", [] { return std::string(); }, "does not end in CR LF"},
    {"random bytes", [] { return RandomBytes(4000); }, "does not end in CR LF"},
    {"random bytes ending in CR LF", [] { return RandomBytes(4000) + "\r\n"; },
     "no CRC32 line at the end"},
    {"10 MB", [] { return std::string(10 * 1024 * 1024, 'A'); }, "larger than 64 KiB"},
    {"one byte over 64 KiB", [] { return Signed(goodBody + std::string(65536, ' ')); },
     "larger than 64 KiB"},
    {"a wrong league name", [] { return Replaced("LEAGUE FENNET", "LEAGUE TOADNET"); },
     "league TOADNET is not ours"},
    {"a league name in lower case", [] { return Replaced("LEAGUE FENNET", "LEAGUE fennet"); },
     "line 2: bad league name"},
    {"a bad checksum",
     [] {
       std::string bytes = Signed(goodBody);
       bytes[bytes.find("ANN")] = 'E';
       return bytes;
     },
     "checksum does not match"},
    {"the checksum in lower case",
     [] {
       std::string bytes = Signed(goodBody);
       for (std::size_t i = bytes.size() - 10; i < bytes.size() - 2; ++i) {
         bytes[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(bytes[i])));
       }
       return bytes;
     },
     "checksum does not match"},
    {"bytes after the CRC32 line", [] { return Signed(goodBody) + "X\r\n"; },
     "no CRC32 line at the end"},
    {"a byte after the CRC32 line's end", [] { return Signed(goodBody) + "\n"; },
     "does not end in CR LF"},
    {"LF line ends", [] { return Replaced("FROM 2 7\r\n", "FROM 2 7\n"); }, "line 3: bad sequence"},
    {"version 2", [] { return Replaced("FENLEAGUE 1", "FENLEAGUE 2"); }, "not a league packet"},
    {"an escape sequence in a player name", [] { return Replaced("ANN LEE", "ANN \x1b[2J"); },
     "line 5: bad player name"},
    {"an escape sequence in the BBS name", [] { return Replaced("Reed Bed", "Reed\x1b]0;x\x07"); },
     "line 4: bad BBS name"},
    {"DEL in a name", [] { return Replaced("ANN LEE", "ANN\x7FLEE"); }, "line 5: bad player name"},
    {"0xFF in a name", [] { return Replaced("ANN LEE", "ANN\xFFLEE"); }, "line 5: bad player name"},
    {"a player name of 62 bytes", [] { return Replaced("ANN LEE", std::string(62, 'N')); },
     "line 5: bad player name"},
    {"no player name", [] { return Replaced(" ANN LEE", " "); }, "line 5: bad player name"},
    {"a BBS name of 71 bytes", [] { return Replaced("The Reed Bed", std::string(71, 'B')); },
     "line 4: bad BBS name"},
    {"February 30th", [] { return Replaced("03-07-1996", "02-30-2024"); }, "line 5: bad date"},
    {"February 29th of a common year", [] { return Replaced("03-07-1996", "02-29-2023"); },
     "line 5: bad date"},
    {"month 13", [] { return Replaced("03-07-1996", "13-07-1996"); }, "line 5: bad date"},
    {"day 0", [] { return Replaced("03-07-1996", "03-00-1996"); }, "line 5: bad date"},
    {"the year 1979", [] { return Replaced("03-07-1996", "03-07-1979"); }, "line 5: bad date"},
    {"the year 2100", [] { return Replaced("03-07-1996", "03-07-2100"); }, "line 5: bad date"},
    {"slashes in the date", [] { return Replaced("03-07-1996", "03/07/1996"); },
     "line 5: bad date"},
    {"score 0", [] { return Replaced("ENTRY 120", "ENTRY 0"); }, "line 5: bad score"},
    {"score 1000000", [] { return Replaced("ENTRY 120", "ENTRY 1000000"); }, "line 5: bad score"},
    {"a negative score", [] { return Replaced("ENTRY 120", "ENTRY -120"); }, "line 5: bad score"},
    {"a score with a leading zero", [] { return Replaced("ENTRY 120", "ENTRY 0120"); },
     "line 5: bad score"},
    {"BBS number 0", [] { return Replaced("BBS 2 7", "BBS 0 7"); }, "line 4: bad BBS number"},
    {"BBS number 1000", [] { return Replaced("BBS 2 7", "BBS 1000 7"); }, "line 4: bad BBS number"},
    {"two spaces after BBS", [] { return Replaced("BBS 2 7", "BBS  2 7"); },
     "line 4: bad BBS number"},
    {"sequence 0", [] { return Replaced("BBS 2 7", "BBS 2 0"); }, "line 4: bad sequence"},
    {"sequence 2^63", [] { return Replaced("BBS 2 7", "BBS 2 9223372036854775808"); },
     "line 4: bad sequence"},
    {"sequence of twenty digits", [] { return Replaced("BBS 2 7", "BBS 2 18446744073709551623"); },
     "line 4: bad sequence"},
    {"FROM 0 0 in a packet", [] { return Replaced("FROM 2 7", "FROM 0 0"); },
     "line 3: bad BBS number"},
    {"no FROM line", [] { return Replaced("FROM 2 7\r\n", ""); }, "line 3: no FROM line"},
    {"11 entries", ElevenEntries, "line 15: more than 10 entries"},
    {"one BBS twice", [] { return Replaced("ENTRY 40", "BBS 2 8 Again\r\nENTRY 40"); },
     "line 6: BBS 2 given twice"},
    {"an entry before any BBS", [] { return Replaced("BBS 2 7 The Reed Bed\r\n", ""); },
     "line 4: ENTRY before any BBS"},
    {"a line of another kind", [] { return Replaced("ENTRY 40", "SCORE 40"); },
     "line 6: not a BBS or ENTRY line"},
};

TEST(LeaguePacket, EveryHostileVariantIsRejectedWithItsReason) {
  for (const HostileCase& c : hostileCases) {
    SCOPED_TRACE(c.what);
    LeaguePacket packet = GoodPacket();
    std::string reason;
    EXPECT_FALSE(ParseLeaguePacket(c.bytes(), LeagueText::packet, "FENNET", packet, reason));
    EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << reason;
    EXPECT_TRUE(packet.sections.empty()) << "nothing of a rejected packet is kept";
  }
}

TEST(LeaguePacket, LeagueDatIsFromZeroAndOfAnyLeagueWhenNoneIsGiven) {
  const std::string leagueFile = Replaced("FROM 2 7", "FROM 0 0");
  LeaguePacket packet;
  std::string reason;
  EXPECT_TRUE(ParseLeaguePacket(leagueFile, LeagueText::leagueFile, "", packet, reason)) << reason;
  EXPECT_EQ(packet.leagueName, "FENNET");
  EXPECT_FALSE(ParseLeaguePacket(Signed(goodBody), LeagueText::leagueFile, "", packet, reason));
  EXPECT_EQ(reason, "line 3: LEAGUE.DAT is FROM 0 0");
}

}  // namespace
