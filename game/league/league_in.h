// `thefen --league-in DIR`: every packet (a regular file whose name ends in
// .fen, in any case) in DIR, typically the mailer's inbound, checked and
// merged into LEAGUE.DAT, then moved to league/done/ (accepted, also when it
// changed nothing) or league/bad/ (failed a check), with a door log line
// saying what became of it. A .fen name that is not a regular file (a FIFO,
// a directory, a symbolic link, which is never followed) is never opened:
// it is logged and left where it is.
#pragma once

#include <string>

#include "door/record/door_configuration.h"

// Runs the command with the configuration's league: 0 when every packet was
// handled (bad ones included), 1 with one line on standard error on a fault
// of the door's own files (LEAGUE.DAT, league/) or of DIR itself.
int RunLeagueIn(const DoorConfiguration& configuration, const std::string& directory);
