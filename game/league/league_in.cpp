#include "game/league/league_in.h"

#include <cstring>
#include <iostream>
#include <optional>
#include <vector>

#include "door/record/door_configuration.h"
#include "door/record/door_log.h"
#include "game/league/league_file.h"
#include "game/league/league_out.h"
#include "platform/directories.h"
#include "platform/program_end.h"
#include "platform/text_case.h"

namespace {

const std::string doneDirectory = std::string(leagueDirectory) + "/done";
const std::string badDirectory = std::string(leagueDirectory) + "/bad";

int Fault(const std::string& line) {
  std::cerr << "thefen: " << EscapedForLog(line) << '\n';
  return 1;
}

bool IsPacketName(const std::string& name) {
  return name.size() > 4 && UpperCased(name.substr(name.size() - 4)) == ".FEN";
}

std::string MergeText(const LeagueMerge& merge) {
  std::string text = std::to_string(merge.taken) + " BBS section(s) taken";
  if (merge.older > 0) text += ", " + std::to_string(merge.older) + " not newer than ours kept out";
  if (merge.own > 0) text += ", our own section ignored";
  return text;
}

// One packet, under the league lock: checked, merged into LEAGUE.DAT, moved.
// false with problem on a fault of our own files. league is LEAGUE.DAT as
// this run last wrote it, read on the first good packet: nobody else writes
// it while the lock is held.
bool ImportPacket(const DoorConfiguration& configuration, const std::string& path,
                  const std::string& name, std::optional<LeaguePacket>& league,
                  std::string& problem) {
  std::string bytes;
  bool missing = false;
  std::string reason;
  // The mailer's peer chooses what arrives: a link in the inbound is never
  // read through, also one swapped in since the listing.
  if (!ReadLeagueBytes(path, LinkUse::refused, bytes, missing, reason)) {
    // Gone or changed since the listing, or not ours to read: left alone.
    LogEvent("league: skipped " + LogFileName(name) + ": " + reason);
    return true;
  }
  LeaguePacket packet;
  std::string target = badDirectory;
  LogText event;
  if (!ParseLeaguePacket(bytes, LeagueText::packet, configuration.leagueName, packet, reason)) {
    event = "league: bad packet " + LogFileName(name) + ": " + reason;
  } else {
    if (!league) {
      league.emplace();
      if (!ReadLeagueFile(configuration.leagueName, *league, problem)) return false;
    }
    const LeagueMerge merge =
        MergeSections(*league, packet.sections, configuration.leagueBbsNumber);
    // A packet that changes nothing leaves LEAGUE.DAT as it was, byte for byte.
    if (merge.taken > 0 && !WriteLeagueFile(*league, problem)) return false;
    target = doneDirectory;
    event = "league: packet " + LogFileName(name) + " from BBS " + std::to_string(packet.fromBbs) +
            ": " + MergeText(merge);
  }
  std::string movedTo;
  if (const int code = MoveIntoDirectory(path, target, movedTo); code != 0) {
    problem = "cannot move " + path + " into " + target + "/: " + std::strerror(code);
    return false;
  }
  LogEvent(event);
  return true;
}

}  // namespace

int RunLeagueIn(const DoorConfiguration& configuration, const std::string& directory) {
  for (const std::string& made : {std::string(leagueDirectory), doneDirectory, badDirectory}) {
    if (const int code = MakeDirectory(made); code != 0) {
      return Fault("cannot make " + made + "/: " + std::strerror(code));
    }
  }
  std::vector<DirectoryEntry> entries;
  if (const int code = ListDirectory(directory, entries); code != 0) {
    return Fault("cannot read the directory " + directory + ": " + std::strerror(code));
  }

  FileLock lock;
  std::string problem;
  if (!LockLeague(lock, problem)) return Fault(problem);
  bool faultless = true;
  std::optional<LeaguePacket> league;
  for (const DirectoryEntry& entry : entries) {
    // A signal stops the import between packets: each one taken in whole
    // (merged and moved) or not at all.
    EndIfTerminationRequested();
    if (!IsPacketName(entry.name)) continue;
    if (entry.link) {
      LogEvent("league: skipped " + LogFileName(entry.name) + ": a symbolic link");
      continue;
    }
    if (!entry.regular) {
      LogEvent("league: skipped " + LogFileName(entry.name) + ": not a regular file");
      continue;
    }
    if (!ImportPacket(configuration, directory + "/" + entry.name, entry.name, league, problem)) {
      faultless = false;
      break;
    }
  }
  UnlockFile(lock);
  return faultless ? 0 : Fault(problem);
}
