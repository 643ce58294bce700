// The league's commands, run from cron or the BBS's event scheduler in the
// door's directory, without a session: `thefen --league-out` writes and
// queues this BBS's packet, `thefen --league-in DIR` imports the packets in
// DIR. Both read only the keywords of DEZADU.CTL (DEZADU2.CTL with /M2, as a
// session does; quietly: no screen, no pause) and need LEAGUE there.
#pragma once

#include "door/session/command_line.h"

// Runs the command of a command line whose quiet command is --league-out or
// --league-in: its exit code, 0 on success; 1 on a fault; 2 for a command not
// understood, an invalid line in the configuration file or no LEAGUE there.
// Every fault prints one line on standard error.
int RunLeagueCommand(const CommandLine& commandLine);
