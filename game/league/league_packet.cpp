#include "game/league/league_packet.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <set>

#include "platform/crc32.h"
#include "platform/printable_text.h"

namespace {

constexpr std::string_view lineEnd = "\r\n";
constexpr std::string_view crcKeyword = "CRC32 ";

// A decimal number in its one written form (digits only, no leading zero)
// from low to high; -1 otherwise.
std::int64_t DecimalIn(std::string_view text, std::int64_t low, std::int64_t high) {
  if (text.empty() || text.size() > 19 || (text.size() > 1 && text[0] == '0')) return -1;
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return -1;
    const int digit = c - '0';
    if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) return -1;
    value = value * 10 + digit;
  }
  return value >= low && value <= high ? value : -1;
}

// The next word of a line, up to one space, and the line after that space.
std::string_view TakeWord(std::string_view& rest) {
  const std::size_t space = rest.find(' ');
  const std::string_view word = rest.substr(0, space);
  rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
  return word;
}

// The lines of text, each without its CR LF; false when text does not end
// in CR LF.
bool SplitLines(std::string_view text, std::vector<std::string_view>& lines) {
  while (!text.empty()) {
    const std::size_t end = text.find(lineEnd);
    if (end == std::string_view::npos) return false;
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + lineEnd.size());
  }
  return true;
}

std::string CrcLine(std::string_view body) {
  char line[32];
  std::snprintf(line, sizeof line, "CRC32 %08X\r\n", static_cast<unsigned>(Crc32(body)));
  return line;
}

// Reads the lines between the header and the CRC32 line; false with reason.
bool ParseSections(const std::vector<std::string_view>& lines, LeaguePacket& packet,
                   std::string& reason) {
  std::set<int> numbers;
  for (std::size_t i = 3; i < lines.size(); ++i) {
    const std::string at = "line " + std::to_string(i + 1) + ": ";
    std::string_view rest = lines[i];
    const std::string_view keyword = TakeWord(rest);
    if (keyword == "BBS") {
      LeagueSection section;
      section.bbsNumber = static_cast<int>(DecimalIn(TakeWord(rest), 1, 999));
      section.sequence = DecimalIn(TakeWord(rest), 1, std::numeric_limits<std::int64_t>::max());
      if (section.bbsNumber < 0) return reason = at + "bad BBS number", false;
      if (section.sequence < 0) return reason = at + "bad sequence", false;
      if (!IsLeagueText(rest, leagueBbsNameLongest)) return reason = at + "bad BBS name", false;
      if (!numbers.insert(section.bbsNumber).second) {
        return reason = at + "BBS " + std::to_string(section.bbsNumber) + " given twice", false;
      }
      if (packet.sections.size() == leagueSectionsMost)
        return reason = at + "too many BBSes", false;
      section.bbsName = std::string(rest);
      packet.sections.push_back(std::move(section));
    } else if (keyword == "ENTRY") {
      if (packet.sections.empty()) return reason = at + "ENTRY before any BBS", false;
      LeagueEntry entry;
      entry.score = static_cast<std::int32_t>(DecimalIn(TakeWord(rest), 1, leagueScoreHighest));
      entry.date = std::string(TakeWord(rest));
      if (entry.score < 0) return reason = at + "bad score", false;
      if (!IsLeagueDate(entry.date)) return reason = at + "bad date", false;
      if (!IsLeagueText(rest, leaguePlayerNameLongest))
        return reason = at + "bad player name", false;
      std::vector<LeagueEntry>& entries = packet.sections.back().entries;
      if (entries.size() == leagueEntriesMost) return reason = at + "more than 10 entries", false;
      entry.name = std::string(rest);
      entries.push_back(std::move(entry));
    } else {
      return reason = at + "not a BBS or ENTRY line", false;
    }
  }
  return true;
}

}  // namespace

bool IsLeagueTextByte(char c) {
  return IsPrintableByte(c) && static_cast<unsigned char>(c) != 0xFF;
}

bool IsLeagueText(std::string_view text, std::size_t longest) {
  return !text.empty() && text.size() <= longest &&
         std::all_of(text.begin(), text.end(), IsLeagueTextByte);
}

bool IsLeagueDate(std::string_view text) {
  if (text.size() != 10 || text[2] != '-' || text[5] != '-') return false;
  for (const std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  const int month = (text[0] - '0') * 10 + (text[1] - '0');
  const int day = (text[3] - '0') * 10 + (text[4] - '0');
  const int year = std::stoi(std::string(text.substr(6)));
  if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int monthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= monthDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool ParseLeaguePacket(std::string_view bytes, LeagueText kind, std::string_view leagueName,
                       LeaguePacket& packet, std::string& reason) {
  packet = LeaguePacket{};
  if (bytes.size() > leaguePacketBound) return reason = "larger than 64 KiB", false;
  // Is the last line a CRC32 line, and does it match what comes before it?
  if (bytes.size() < lineEnd.size() || bytes.substr(bytes.size() - lineEnd.size()) != lineEnd) {
    return reason = "does not end in CR LF", false;
  }
  const std::size_t lastEnd = bytes.rfind(lineEnd, bytes.size() - lineEnd.size() - 1);
  const std::size_t crcStart = lastEnd == std::string_view::npos ? 0 : lastEnd + lineEnd.size();
  const std::string_view crcLine = bytes.substr(crcStart);
  if (crcLine.size() != crcKeyword.size() + 8 + lineEnd.size() ||
      crcLine.substr(0, crcKeyword.size()) != crcKeyword) {
    return reason = "no CRC32 line at the end", false;
  }
  const std::string_view body = bytes.substr(0, crcStart);
  if (crcLine != CrcLine(body)) return reason = "checksum does not match", false;

  // The header, exactly.
  std::vector<std::string_view> lines;
  if (!SplitLines(body, lines) || lines.size() < 3) return reason = "header missing", false;
  if (lines[0] != "FENLEAGUE 1") return reason = "not a league packet of version 1", false;
  std::string_view rest = lines[1];
  if (TakeWord(rest) != "LEAGUE") return reason = "line 2: no LEAGUE line", false;
  const std::string_view name = rest;
  if (name.empty() || name.size() > 16 ||
      name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789") != std::string_view::npos) {
    return reason = "line 2: bad league name", false;
  }
  if (!leagueName.empty() && name != leagueName) {
    return reason =
               "league " + std::string(name) + " is not ours (" + std::string(leagueName) + ")",
           false;
  }
  packet.leagueName = std::string(name);
  rest = lines[2];
  if (TakeWord(rest) != "FROM") return reason = "line 3: no FROM line", false;
  const std::string_view from = TakeWord(rest);
  const std::string_view sequence = rest;
  if (kind == LeagueText::leagueFile) {
    if (from != "0" || sequence != "0") return reason = "line 3: LEAGUE.DAT is FROM 0 0", false;
  } else {
    packet.fromBbs = static_cast<int>(DecimalIn(from, 1, 999));
    packet.fromSequence = DecimalIn(sequence, 1, std::numeric_limits<std::int64_t>::max());
    if (packet.fromBbs < 0) return reason = "line 3: bad BBS number", false;
    if (packet.fromSequence < 0) return reason = "line 3: bad sequence", false;
  }
  if (!ParseSections(lines, packet, reason)) {
    packet = LeaguePacket{};
    return false;
  }
  return true;
}

std::string LeaguePacketText(const LeaguePacket& packet) {
  std::string text = "FENLEAGUE 1\r\nLEAGUE " + packet.leagueName + "\r\nFROM " +
                     std::to_string(packet.fromBbs) + " " + std::to_string(packet.fromSequence) +
                     "\r\n";
  for (const LeagueSection& section : packet.sections) {
    text += "BBS " + std::to_string(section.bbsNumber) + " " + std::to_string(section.sequence) +
            " " + section.bbsName + "\r\n";
    for (const LeagueEntry& entry : section.entries) {
      text += "ENTRY " + std::to_string(entry.score) + " " + entry.date + " " + entry.name + "\r\n";
    }
  }
  return text + CrcLine(text);
}
