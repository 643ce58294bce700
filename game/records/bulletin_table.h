// The table a score bulletin shows: DEZADU.DAT ranked as the high-score
// screen ranks it, read by a program that only reads the file. It is opened
// read-only under a shared lock, so a node's append or save is either wholly
// in the table or not in it; only whole records count (a torn last append is
// left out, as the door's own scan leaves it). No DEZADU.DAT is an empty
// table. A DEZADU.DAT that is there but cannot be read is a fault, where the
// door's screen shows an empty table: a bulletin must not announce "no
// scores yet" over a file full of them.
#pragma once

#include <string>
#include <vector>

#include "game/records/player_record.h"
#include "game/records/top_scores.h"

// Fills the table; false on a fault, with problem saying what went wrong in
// one line ("DEZADU.DAT: Permission denied").
bool LoadBulletinTable(TopScoreTable& table, std::string& problem);
// Every whole record in file order, read the same way (for the league's own
// ranking); false on a fault, with problem.
bool ReadPlayerRecordsShared(std::vector<PlayerRecord>& records, std::string& problem);
