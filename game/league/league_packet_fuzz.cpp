// Fuzzes the league packet reader: arbitrary bytes as a packet and as
// LEAGUE.DAT. A packet that passes every check must keep every limit of the
// format and be written back as exactly the bytes it was read from (the
// format has one way of writing each packet); anything else aborts.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/league/league_packet.h"

namespace {

void Require(bool condition) {
  if (!condition) std::abort();
}

void Check(std::string_view bytes, LeagueText kind, std::string_view leagueName) {
  LeaguePacket packet;
  std::string reason;
  if (!ParseLeaguePacket(bytes, kind, leagueName, packet, reason)) {
    Require(!reason.empty());
    return;
  }
  Require(packet.sections.size() <= leagueSectionsMost);
  for (const LeagueSection& section : packet.sections) {
    Require(section.bbsNumber >= 1 && section.bbsNumber <= 999 && section.sequence >= 1);
    Require(IsLeagueText(section.bbsName, leagueBbsNameLongest));
    Require(section.entries.size() <= leagueEntriesMost);
    for (const LeagueEntry& entry : section.entries) {
      Require(entry.score >= 1 && entry.score <= leagueScoreHighest);
      Require(IsLeagueDate(entry.date) && IsLeagueText(entry.name, leaguePlayerNameLongest));
    }
  }
  Require(LeaguePacketText(packet) == bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Check(bytes, LeagueText::packet, "FENNET");
  Check(bytes, LeagueText::leagueFile, "");
  return 0;
}
