#include "game/league/league_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/file_output.h"
#include "platform/files.h"

namespace {

// The stored section of a BBS, or where a new one goes to keep the order.
std::vector<LeagueSection>::iterator SectionPlace(LeaguePacket& league, int bbsNumber) {
  return std::lower_bound(
      league.sections.begin(), league.sections.end(), bbsNumber,
      [](const LeagueSection& section, int number) { return section.bbsNumber < number; });
}

}  // namespace

bool ReadLeagueBytes(std::string_view path, LinkUse links, std::string& bytes, bool& missing,
                     std::string& problem) {
  missing = false;
  int errorNumber = 0;
  // One byte past the bound tells a file that is too long.
  switch (ReadFileStart(path, leaguePacketBound + 1, bytes, errorNumber, links)) {
    case ReadStatus::ok:
      return true;
    case ReadStatus::missing:
      missing = true;
      problem = "no such file";
      return false;
    case ReadStatus::cannotOpen:
      problem = "not a readable regular file";
      return false;
    case ReadStatus::readFault:
      problem = std::strerror(errorNumber);
      return false;
    case ReadStatus::hungUp:
      problem = "the read was interrupted";
      return false;
  }
  return false;
}

bool ReadLeagueFile(std::string_view leagueName, LeaguePacket& league, std::string& problem) {
  league = LeaguePacket{};
  league.leagueName = std::string(leagueName);
  std::string bytes;
  bool missing = false;
  std::string why;
  if (!ReadLeagueBytes(leagueFileName, LinkUse::byRule, bytes, missing, why)) {
    if (missing) return true;
    problem = std::string(leagueFileName) + ": " + why;
    return false;
  }
  if (!ParseLeaguePacket(bytes, LeagueText::leagueFile, leagueName, league, why)) {
    problem = std::string(leagueFileName) + ": " + why;
    return false;
  }
  return true;
}

namespace {

// LEAGUE.DAT's text for the league: false with problem when it would be
// too long to be read back.
bool LeagueFileText(const LeaguePacket& league, std::string& text, std::string& problem) {
  LeaguePacket stored = league;
  stored.fromBbs = 0;
  stored.fromSequence = 0;
  text = LeaguePacketText(stored);
  if (text.size() > leaguePacketBound) {
    problem = std::string(leagueFileName) + " would be larger than 64 KiB";
    return false;
  }
  return true;
}

}  // namespace

bool LeagueFileFits(const LeaguePacket& league, std::string& problem) {
  std::string text;
  return LeagueFileText(league, text, problem);
}

bool WriteLeagueFile(const LeaguePacket& league, std::string& problem) {
  // What could not be read back must not be written.
  std::string text;
  if (!LeagueFileText(league, text, problem)) return false;
  if (const int code = ReplaceFileContents(leagueFileName, text); code != 0) {
    problem = "cannot write " + std::string(leagueFileName) + ": " + std::strerror(code);
    return false;
  }
  return true;
}

bool LockLeague(FileLock& lock, std::string& problem) {
  if (const int code = LockFile(lock, leagueLockName); code != 0) {
    problem = "cannot lock " + std::string(leagueLockName) + ": ";
    if (code == ETIMEDOUT) {
      problem += "another import or export kept it for " + std::to_string(lockWaitMs / 1000) + " s";
    } else if (code == EINTR) {
      problem += "the wait was ended";
    } else {
      problem += std::strerror(code);
    }
    return false;
  }
  return true;
}

LeagueMerge MergeSections(LeaguePacket& league, const std::vector<LeagueSection>& sections,
                          int ownBbs) {
  LeagueMerge merge;
  for (const LeagueSection& section : sections) {
    if (section.bbsNumber == ownBbs) {
      ++merge.own;
      continue;
    }
    const auto place = SectionPlace(league, section.bbsNumber);
    if (place == league.sections.end() || place->bbsNumber != section.bbsNumber) {
      league.sections.insert(place, section);
      ++merge.taken;
    } else if (section.sequence > place->sequence) {
      *place = section;
      ++merge.taken;
    } else {
      ++merge.older;
    }
  }
  return merge;
}

void PutOwnSection(LeaguePacket& league, const LeagueSection& own) {
  const auto place = SectionPlace(league, own.bbsNumber);
  if (place != league.sections.end() && place->bbsNumber == own.bbsNumber) {
    *place = own;
  } else {
    league.sections.insert(place, own);
  }
}
