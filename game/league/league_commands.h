// The league's commands, run from cron or the BBS's event scheduler in the
// door's directory, without a session: `thefen --league-out` writes and
// queues this BBS's packet, `thefen --league-in DIR` imports the packets in
// DIR. Both read only the keywords of DEZADU.CTL (quietly: no screen, no
// pause) and need LEAGUE there.
#pragma once

#include <string>
#include <vector>

// The first parameter is --league-out or --league-in (in any case, also as
// --league-in=DIR).
bool IsLeagueCommand(const std::vector<std::string>& parameters);

// Runs the command: its exit code, 0 on success; 1 on a fault; 2 for a
// command not understood, an invalid line in DEZADU.CTL or no LEAGUE there.
// Every fault prints one line on standard error.
int RunLeagueCommand(const std::vector<std::string>& parameters);
