// `thefen --league-out`: this BBS's ten best players (from DEZADU.DAT) as
// its league section: put into LEAGUE.DAT so the local page shows them, and
// written as the next packet into league/ (a member's holds its own
// section; the hub's holds every section of LEAGUE.DAT), then queued for
// the mailer in every configured outbound. The packets' sequence numbers
// come from league/SEQUENCE and only ever grow.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "door/record/door_configuration.h"
#include "game/league/league_packet.h"
#include "game/records/player_record.h"

constexpr std::string_view leagueDirectory = "league";
constexpr std::string_view leagueSequenceName = "league/SEQUENCE";

// This BBS's section from the records in file order: the ten best scores
// above 0, best first, ties in file order. A name's bytes that the league's
// text may not hold (control bytes) become "?"; a record whose score or
// date the league cannot carry is left out and named in skipped.
LeagueSection OwnSection(const std::vector<PlayerRecord>& records, int bbsNumber,
                         std::int64_t sequence, std::string_view bbsName,
                         std::vector<std::string>& skipped);

// The packet's file name, as "FENNET-002-0000000007.fen".
std::string LeaguePacketName(std::string_view leagueName, int bbsNumber, std::int64_t sequence);

// Runs the command with the configuration's league; the exit code (0, or 1
// with one line on standard error per fault).
int RunLeagueOut(const DoorConfiguration& configuration);
