// The league's one text format, for the packets BBSes send each other and
// for LEAGUE.DAT: CP437 bytes, CR LF line ends.
//
//   FENLEAGUE 1
//   LEAGUE <NAME>
//   FROM <bbs number> <sequence>
//   BBS <bbs number> <sequence> <bbs name>         one line per BBS, then
//   ENTRY <score> <MM-DD-YYYY> <player name>       0..10 of its players
//   CRC32 <8 upper-case hex digits>
//
// CRC32 is the zlib CRC-32 of every byte before its line, and nothing may
// follow that line. Packets come from other systems over the network, so
// reading checks everything and rejects the whole packet on any fault.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct LeagueEntry {
  std::int32_t score = 0;  // 1..999999
  std::string date;        // MM-DD-YYYY, a real date, 1980..2099
  std::string name;        // the player, 1..61 printable CP437 bytes
  friend bool operator==(const LeagueEntry&, const LeagueEntry&) = default;
};

struct LeagueSection {
  int bbsNumber = 0;                 // 1..999
  std::int64_t sequence = 0;         // 1..2^63-1: the sending BBS's count of its packets
  std::string bbsName;               // 1..70 printable CP437 bytes
  std::vector<LeagueEntry> entries;  // at most 10, best first
  friend bool operator==(const LeagueSection&, const LeagueSection&) = default;
};

struct LeaguePacket {
  std::string leagueName;               // upper case
  int fromBbs = 0;                      // 0 only in LEAGUE.DAT
  std::int64_t fromSequence = 0;        // 0 only in LEAGUE.DAT
  std::vector<LeagueSection> sections;  // each BBS number once, at most 999
  friend bool operator==(const LeaguePacket&, const LeaguePacket&) = default;
};

// Packets and LEAGUE.DAT are read up to this many bytes; a longer one is rejected.
constexpr std::size_t leaguePacketBound = 64 * 1024;
constexpr std::size_t leagueSectionsMost = 999;
constexpr std::size_t leagueEntriesMost = 10;
constexpr std::size_t leagueBbsNameLongest = 70;
constexpr std::size_t leaguePlayerNameLongest = 61;
constexpr std::int32_t leagueScoreHighest = 999999;

// What is being read: a packet from a BBS, or LEAGUE.DAT (FROM 0 0).
enum class LeagueText { packet, leagueFile };

// Reads bytes with every check; false with reason saying in a few words what
// failed ("checksum does not match", "line 5: bad date"). leagueName empty:
// any league (a reader that does not know which one it is in).
bool ParseLeaguePacket(std::string_view bytes, LeagueText kind, std::string_view leagueName,
                       LeaguePacket& packet, std::string& reason);
// The packet's text, CRC32 line included.
std::string LeaguePacketText(const LeaguePacket& packet);

// Whether c is a byte the league's text may hold: a printable byte of the
// door's one rule (IsPrintableByte) other than 0xFF, so 0x20..0x7E and
// 0x80..0xFE.
bool IsLeagueTextByte(char c);
// Whether text is 1..longest such bytes.
bool IsLeagueText(std::string_view text, std::size_t longest);
// Whether text is a real calendar date MM-DD-YYYY of 1980..2099.
bool IsLeagueDate(std::string_view text);
