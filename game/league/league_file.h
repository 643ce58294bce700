// LEAGUE.DAT, the merged league in the door's directory: the latest section
// of every BBS, in BBS number order, in the league's text format with FROM
// 0 0. The door reads and writes it only by the link rule (link_rule.h).
// Readers (the league page, the bulletin) read it without a lock: it is
// only ever replaced whole, by writing a temporary file and renaming it over
// the old one. Writers hold the exclusive lock on LEAGUE.LCK for the whole
// read, merge and write, so two imports never lose each other's sections.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/league/league_packet.h"
#include "platform/file_lock.h"
#include "platform/files.h"

constexpr std::string_view leagueFileName = "LEAGUE.DAT";
constexpr std::string_view leagueLockName = "LEAGUE.LCK";

// Reads the league text at path (a packet or LEAGUE.DAT) with the packet
// bound, non-blocking, regular files only, a link at path used as links
// says: true with the bytes (one more than the bound when it is longer);
// false with problem, and missing set when there is no such file.
bool ReadLeagueBytes(std::string_view path, LinkUse links, std::string& bytes, bool& missing,
                     std::string& problem);

// Reads LEAGUE.DAT: true with the league (no sections when there is no
// file); false with problem when it is there but cannot be read or fails a
// check. leagueName empty: whatever league the file is of.
bool ReadLeagueFile(std::string_view leagueName, LeaguePacket& league, std::string& problem);
// Whether LEAGUE.DAT holding the league can be written (and read back):
// false with problem when it would be too long.
bool LeagueFileFits(const LeaguePacket& league, std::string& problem);
// Writes LEAGUE.DAT whole; false with problem (the old file stays).
bool WriteLeagueFile(const LeaguePacket& league, std::string& problem);

// Takes the league lock (LEAGUE.LCK, created when missing), waiting for
// another import or export to finish for at most lockWaitMs; false with
// problem.
bool LockLeague(FileLock& lock, std::string& problem);

// What a merge did with the sections it was given.
struct LeagueMerge {
  int taken = 0;  // new, or newer than the stored section of that BBS
  int older = 0;  // not newer than the stored one: kept out
  int own = 0;    // this BBS's own number from elsewhere: ignored
};

// The import rule: a section replaces the stored one of its BBS only when
// its sequence is higher (or none is stored); a section of ownBbs is
// ignored, since this BBS's own DEZADU.DAT is the truth about its players.
LeagueMerge MergeSections(LeaguePacket& league, const std::vector<LeagueSection>& sections,
                          int ownBbs);
// This BBS's own fresh section, put in whatever is stored for it.
void PutOwnSection(LeaguePacket& league, const LeagueSection& own);
