#include "game/shell/league_out.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "door/record/door_log.h"
#include "door/record/door_session.h"
#include "game/shell/bulletin_table.h"
#include "game/shell/league_bso.h"
#include "game/shell/league_file.h"
#include "platform/directories.h"
#include "platform/file_output.h"
#include "platform/files.h"
#include "platform/parse_number.h"

namespace {

int Fault(const std::string& line) {
  std::cerr << "thefen: " << EscapedForLog(line) << '\n';
  return 1;
}

// text with every byte the league's text may not hold turned into "?".
std::string Printable(std::string_view text) {
  std::string printable(text);
  for (char& c : printable) {
    if (!IsLeagueTextByte(c)) c = '?';
  }
  return printable;
}

// The next sequence number, written back to league/SEQUENCE before it is
// used, so that no two packets ever share one; false with problem. It is
// above floor too (this BBS's section as LEAGUE.DAT holds it): a lost
// league/SEQUENCE must not start the count again, since every other BBS
// would keep the old section over the new one.
bool TakeSequence(std::int64_t floor, std::int64_t& sequence, std::string& problem) {
  std::string line;
  int errorNumber = 0;
  const ReadStatus status = ReadFirstLine(leagueSequenceName, line, errorNumber);
  std::int64_t last = 0;
  if (status == ReadStatus::ok) {
    const std::optional<std::int64_t> number = ParseNumber(line);
    if (!number || *number < 0) {
      problem = std::string(leagueSequenceName) + " does not hold a sequence number";
      return false;
    }
    last = *number;
  } else if (status != ReadStatus::missing) {
    problem = "cannot read " + std::string(leagueSequenceName);
    if (status == ReadStatus::readFault) problem += std::string(": ") + std::strerror(errorNumber);
    return false;
  }
  if (std::max(last, floor) == INT64_MAX)
    return problem = "the sequence numbers are used up", false;
  sequence = std::max(last, floor) + 1;
  const int code = ReplaceFileContents(leagueSequenceName, std::to_string(sequence) + "\n");
  if (code != 0) {
    problem = "cannot write " + std::string(leagueSequenceName) + ": " + std::strerror(code);
    return false;
  }
  return true;
}

// The work done under the league lock: the sequence, LEAGUE.DAT, the packet.
bool WritePacket(const std::vector<PlayerRecord>& records, std::string& packetPath,
                 std::string& problem) {
  LeaguePacket league;
  if (!ReadLeagueFile(doorSession.leagueName, league, problem)) return false;
  std::int64_t floor = 0;
  for (const LeagueSection& section : league.sections) {
    if (section.bbsNumber == doorSession.leagueBbsNumber) floor = section.sequence;
  }
  std::int64_t sequence = 0;
  if (!TakeSequence(floor, sequence, problem)) return false;
  const std::string bbsName = Printable(doorSession.bbsName.View());
  if (bbsName.empty()) return problem = "BBSNAME must name this BBS for the league", false;

  std::vector<std::string> skipped;
  const LeagueSection own =
      OwnSection(records, doorSession.leagueBbsNumber, sequence, bbsName, skipped);
  for (const std::string& name : skipped) {
    LogEvent("league: " + name + " left out of the league: score or date out of range");
  }
  PutOwnSection(league, own);
  if (!WriteLeagueFile(league, problem)) return false;

  LeaguePacket packet;
  packet.leagueName = doorSession.leagueName;
  packet.fromBbs = doorSession.leagueBbsNumber;
  packet.fromSequence = sequence;
  packet.sections = doorSession.leagueHub ? league.sections : std::vector<LeagueSection>{own};
  const std::string text = LeaguePacketText(packet);
  if (text.size() > leaguePacketBound) {
    return problem = "the packet would be larger than 64 KiB", false;
  }
  packetPath = std::string(leagueDirectory) + "/" +
               LeaguePacketName(doorSession.leagueName, doorSession.leagueBbsNumber, sequence);
  if (const int code = ReplaceFileContents(packetPath, text); code != 0) {
    return problem = "cannot write " + packetPath + ": " + std::strerror(code), false;
  }
  return true;
}

// The packet at packetPath under a name of its own for outbound, in
// league/<zone>.<net>.<node>[.<point>]/; false with problem.
bool PlacePacketFor(const LeagueOutbound& outbound, const std::string& packetPath,
                    std::string& placed, std::string& problem) {
  // Built by appending: GCC 12 at -O3 warns of overlapping copies in
  // "literal" + std::string.
  std::string directory(leagueDirectory);
  directory += '/';
  directory += std::to_string(outbound.zone);
  for (const int number : {outbound.net, outbound.node}) {
    directory += '.';
    directory += std::to_string(number);
  }
  if (outbound.point != 0) {
    directory += '.';
    directory += std::to_string(outbound.point);
  }
  if (const int code = MakeDirectory(directory); code != 0) {
    problem = "cannot make ";
    problem += directory;
    problem += "/: ";
    problem += std::strerror(code);
    return false;
  }
  placed = directory + packetPath.substr(packetPath.rfind('/'));
  if (const int code = LinkOrCopyFile(packetPath, placed); code != 0) {
    problem = "cannot place the packet as ";
    problem += placed;
    problem += ": ";
    problem += std::strerror(code);
    return false;
  }
  return true;
}

}  // namespace

LeagueSection OwnSection(const std::vector<PlayerRecord>& records, int bbsNumber,
                         std::int64_t sequence, std::string_view bbsName,
                         std::vector<std::string>& skipped) {
  std::vector<LeagueEntry> entries;
  for (const PlayerRecord& record : records) {
    if (record.bestScore <= 0) continue;
    const std::string name = Printable(record.firstName.Str() + " " + record.lastName.Str());
    if (record.bestScore > leagueScoreHighest || !IsLeagueDate(record.bestDate.View())) {
      skipped.push_back(name);
      continue;
    }
    entries.push_back({record.bestScore, record.bestDate.Str(), name});
  }
  std::stable_sort(entries.begin(), entries.end(),
                   [](const LeagueEntry& a, const LeagueEntry& b) { return a.score > b.score; });
  if (entries.size() > leagueEntriesMost) entries.resize(leagueEntriesMost);
  return {bbsNumber, sequence, std::string(bbsName), entries};
}

std::string LeaguePacketName(std::string_view leagueName, int bbsNumber, std::int64_t sequence) {
  char numbers[40];
  std::snprintf(numbers, sizeof numbers, "-%03d-%010lld.fen", bbsNumber,
                static_cast<long long>(sequence));
  return std::string(leagueName) + numbers;
}

int RunLeagueOut() {
  std::vector<PlayerRecord> records;
  std::string problem;
  if (!ReadPlayerRecordsShared(records, problem)) return Fault("cannot read " + problem);
  if (const int code = MakeDirectory(leagueDirectory); code != 0) {
    return Fault("cannot make " + std::string(leagueDirectory) + "/: " + std::strerror(code));
  }

  FileLock lock;
  if (!LockLeague(lock, problem)) return Fault(problem);
  std::string packetPath;
  const bool written = WritePacket(records, packetPath, problem);
  UnlockFile(lock);
  if (!written) return Fault(problem);

  // The mailer deletes a file once it has sent it ("^"), so where there are
  // several destinations each gets the packet under a name of its own, in
  // league/<zone>.<net>.<node>[.<point>]/; a lone destination sends the
  // packet itself. Every outbound is tried, whatever another one did.
  // The mailer is given absolute paths; the door's directory is found once,
  // before any copy is placed, since without it no outbound can be queued.
  const std::string absoluteLeague = AbsolutePath(leagueDirectory);
  if (absoluteLeague.empty()) return Fault("cannot find the door's directory");
  const std::vector<LeagueOutbound>& outbounds = doorSession.leagueOutbounds;
  const bool namePerDestination = outbounds.size() > 1;
  int exitCode = 0;
  for (const LeagueOutbound& outbound : outbounds) {
    std::string queued = packetPath;
    if (namePerDestination) {
      if (!PlacePacketFor(outbound, packetPath, queued, problem)) {
        exitCode = Fault(problem);
        continue;
      }
    }
    // queued is league/..., so its absolute path is the league's and the rest.
    const std::string absolutePath = absoluteLeague + queued.substr(leagueDirectory.size());
    if (!QueueForMailer(outbound, absolutePath, problem)) exitCode = Fault(problem);
  }
  if (namePerDestination) {
    if (const int code = RemoveFile(packetPath); code != 0) {
      std::string line = "cannot remove ";
      line += packetPath;
      line += ": ";
      line += std::strerror(code);
      exitCode = Fault(line);
    }
  }
  return exitCode;
}
