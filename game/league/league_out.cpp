#include "game/league/league_out.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "door/record/door_configuration.h"
#include "door/record/door_log.h"
#include "game/league/league_bso.h"
#include "game/league/league_file.h"
#include "game/records/bulletin_table.h"
#include "platform/directories.h"
#include "platform/file_output.h"
#include "platform/files.h"
#include "platform/parse_number.h"
#include "platform/program_end.h"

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

// league/SEQUENCE as it was before this export, to put back when the
// export fails.
struct StoredSequence {
  bool there = false;
  std::string bytes;
  std::int64_t last = 0;
};

// Reads league/SEQUENCE (a link only by the link rule): false with problem.
bool ReadSequence(StoredSequence& stored, std::string& problem) {
  int errorNumber = 0;
  const ReadStatus status = ReadFileStart(leagueSequenceName, longestLine + 2, stored.bytes,
                                          errorNumber, LinkUse::byRule);
  if (status == ReadStatus::missing) return true;
  if (status != ReadStatus::ok) {
    problem = "cannot read " + std::string(leagueSequenceName);
    if (status == ReadStatus::readFault) problem += std::string(": ") + std::strerror(errorNumber);
    return false;
  }
  stored.there = true;
  std::string line = stored.bytes.substr(0, stored.bytes.find('\n'));
  if (!line.empty() && line.back() == '\r') line.pop_back();
  const std::optional<std::int64_t> number = ParseNumber(line);
  if (!number || *number < 0) {
    problem = std::string(leagueSequenceName) + " does not hold a sequence number";
    return false;
  }
  stored.last = *number;
  return true;
}

// The sequence number written to league/SEQUENCE before it is used, so
// that no two packets ever share one, even when the export stops half-way;
// false with problem.
bool TakeSequence(std::int64_t sequence, std::string& problem) {
  const int code = ReplaceFileContents(leagueSequenceName, std::to_string(sequence) + "\n");
  if (code != 0) {
    problem = "cannot write " + std::string(leagueSequenceName) + ": " + std::strerror(code);
    return false;
  }
  return true;
}

// league/SEQUENCE put back as it was: the number was not used by a packet
// that went out. false with problem.
bool PutBackSequence(const StoredSequence& stored, std::string& problem) {
  const int code = stored.there ? ReplaceFileContents(leagueSequenceName, stored.bytes)
                                : RemoveFile(leagueSequenceName);
  if (code == 0) return true;
  problem = "cannot put back " + std::string(leagueSequenceName) + ": " + std::strerror(code);
  return false;
}

// The packet at packetPath under a name of its own for outbound, in
// league/<zone>.<net>.<node>[.<point>]/ (made when missing, which made
// then names); false with problem.
bool PlacePacketFor(const LeagueOutbound& outbound, const std::string& packetPath,
                    std::string& placed, std::vector<std::string>& made, std::string& problem) {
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
  bool madeNow = false;
  if (const int code = MakeDirectory(directory, &madeNow); code != 0) {
    problem = "cannot make ";
    problem += directory;
    problem += "/: ";
    problem += std::strerror(code);
    return false;
  }
  if (madeNow) made.push_back(directory);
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

// The packet files of a failed export removed again, and the directories
// made for them; false with problem when one cannot be.
bool RemovePackets(const std::vector<std::string>& written, const std::vector<std::string>& made,
                   std::string& problem) {
  bool removed = true;
  for (const std::string& path : written) {
    if (const int code = RemoveFile(path); code != 0 && code != ENOENT) {
      problem = "cannot remove " + path + ": " + std::strerror(code);
      removed = false;
    }
  }
  for (const std::string& directory : made) {
    if (const int code = RemoveEmptyDirectory(directory); code != 0 && code != ENOENT) {
      problem = "cannot remove " + directory + "/: " + std::strerror(code);
      removed = false;
    }
  }
  return removed;
}

// The export under the league lock: the sequence taken, the packet written
// and queued for every destination, then LEAGUE.DAT. The mailer deletes a
// file once it has sent it ("^"), so where there are several destinations
// each gets the packet under a name of its own, in
// league/<zone>.<net>.<node>[.<point>]/; a lone destination sends the
// packet itself. All or nothing: when one destination cannot be queued, no
// flow file keeps a line, the packet files go, and league/SEQUENCE is put
// back, so that the number is used only by a packet that went out.
bool Export(const DoorConfiguration& configuration, const std::vector<PlayerRecord>& records,
            const std::string& absoluteLeague, std::vector<std::string>& problems) {
  std::string problem;
  auto failed = [&] {
    problems.push_back(problem);
    return false;
  };
  LeaguePacket league;
  if (!ReadLeagueFile(configuration.leagueName, league, problem)) return failed();
  std::int64_t floor = 0;
  for (const LeagueSection& section : league.sections) {
    if (section.bbsNumber == configuration.leagueBbsNumber) floor = section.sequence;
  }
  StoredSequence stored;
  if (!ReadSequence(stored, problem)) return failed();
  const std::string bbsName = Printable(configuration.bbsName.View());
  if (bbsName.empty()) return problem = "BBSNAME must name this BBS for the league", failed();

  // Everything that can be checked before a file is touched. The number is
  // above floor too: a lost league/SEQUENCE must not start the count again,
  // since every other BBS would keep the old section over the new one.
  if (std::max(stored.last, floor) == INT64_MAX) {
    return problem = "the sequence numbers are used up", failed();
  }
  const std::int64_t sequence = std::max(stored.last, floor) + 1;
  std::vector<std::string> skipped;
  const LeagueSection own =
      OwnSection(records, configuration.leagueBbsNumber, sequence, bbsName, skipped);
  for (const std::string& name : skipped) {
    LogEvent("league: " + name + " left out of the league: score or date out of range");
  }
  PutOwnSection(league, own);
  if (!LeagueFileFits(league, problem)) return failed();
  LeaguePacket packet;
  packet.leagueName = configuration.leagueName;
  packet.fromBbs = configuration.leagueBbsNumber;
  packet.fromSequence = sequence;
  packet.sections = configuration.leagueHub ? league.sections : std::vector<LeagueSection>{own};
  const std::string text = LeaguePacketText(packet);
  if (text.size() > leaguePacketBound) {
    return problem = "the packet would be larger than 64 KiB", failed();
  }

  if (!TakeSequence(sequence, problem)) return failed();
  std::vector<std::string> written;
  std::vector<std::string> made;
  auto putBack = [&] {
    problems.push_back(problem);
    std::string more;
    if (!RemovePackets(written, made, more)) problems.push_back(more);
    if (!PutBackSequence(stored, more)) problems.push_back(more);
    return false;
  };
  const std::string packetPath =
      std::string(leagueDirectory) + "/" +
      LeaguePacketName(configuration.leagueName, configuration.leagueBbsNumber, sequence);
  const std::vector<LeagueOutbound>& outbounds = configuration.leagueOutbounds;
  // A signal that ends the command from here until the packet is queued (at
  // a read or a wait) ends it through the same putting back, so that no
  // packet stays unqueued and the number stays unused.
  try {
    if (const int code = ReplaceFileContents(packetPath, text); code != 0) {
      return problem = "cannot write " + packetPath + ": " + std::strerror(code), putBack();
    }
    written.push_back(packetPath);

    std::vector<std::string> absolutePaths;
    for (const LeagueOutbound& outbound : outbounds) {
      std::string queued = packetPath;
      if (outbounds.size() > 1) {
        if (!PlacePacketFor(outbound, packetPath, queued, made, problem)) return putBack();
        written.push_back(queued);
      }
      // queued is league/..., so its absolute path is the league's and the rest.
      absolutePaths.push_back(absoluteLeague + queued.substr(leagueDirectory.size()));
    }
    // The last point where a signal stops the export: once queued, the
    // packet has gone out.
    EndIfTerminationRequested();
    if (!QueueAllForMailer(outbounds, absolutePaths, problem)) return putBack();
  } catch (const SessionEnd& end) {
    problem = "the export was ended by signal " + std::to_string(end.signalNumber);
    (void)putBack();
    throw;
  }

  // The packet went out.
  if (outbounds.size() > 1) {
    if (const int code = RemoveFile(packetPath); code != 0) {
      problems.push_back("cannot remove " + packetPath + ": " + std::strerror(code));
    }
  }
  if (!WriteLeagueFile(league, problem)) return failed();
  return problems.empty();
}

// The export under the league lock, which is held to the end, so that two
// exports never take their numbers or queue their packets in between each
// other.
bool LockAndExport(const DoorConfiguration& configuration, const std::vector<PlayerRecord>& records,
                   std::vector<std::string>& problems) {
  // The mailer is given absolute paths; the door's directory is found before
  // anything is written, since without it no outbound can be queued.
  const std::string absoluteLeague = AbsolutePath(leagueDirectory);
  if (absoluteLeague.empty()) {
    problems.push_back("cannot find the door's directory");
    return false;
  }
  FileLock lock;
  std::string problem;
  if (!LockLeague(lock, problem)) {
    problems.push_back(problem);
    return false;
  }
  const bool exported = Export(configuration, records, absoluteLeague, problems);
  UnlockFile(lock);
  return exported;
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

int RunLeagueOut(const DoorConfiguration& configuration) {
  std::vector<PlayerRecord> records;
  std::string problem;
  if (!ReadPlayerRecordsShared(records, problem)) return Fault("cannot read " + problem);
  bool madeLeague = false;
  if (const int code = MakeDirectory(leagueDirectory, &madeLeague); code != 0) {
    return Fault("cannot make " + std::string(leagueDirectory) + "/: " + std::strerror(code));
  }
  std::vector<std::string> problems;
  // A first export that failed leaves no league/ behind either; so does one
  // that a signal ended, which then ends the command.
  const auto failed = [&] {
    if (madeLeague) (void)RemoveEmptyDirectory(leagueDirectory);
    for (const std::string& line : problems) Fault(line);
  };
  bool exported = false;
  try {
    exported = LockAndExport(configuration, records, problems);
  } catch (const SessionEnd&) {
    failed();
    throw;
  }
  if (!exported) {
    failed();
    return 1;
  }
  for (const std::string& line : problems) Fault(line);
  return 0;
}
