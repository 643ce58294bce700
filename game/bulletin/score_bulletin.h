// The score bulletin command, `thefen --scores ansi|text|html|json [FILE]`:
// the high-score table of DEZADU.DAT in the current directory written in one
// form to FILE (standard output when FILE is missing or "-"), for a BBS's
// bulletin menu or a web page, typically from cron; with `--league` the
// league's standings from LEAGUE.DAT instead. It starts no door session: no
// drop file, configuration, caller's line or sysop screen.
#pragma once

#include "door/session/command_line.h"

// Writes the bulletin of a command line whose quiet command is --scores, and
// returns the exit code: 0 when it is written; 2 for a command that is not
// understood (no form, an unknown form, more than one file); 1 when
// DEZADU.DAT (LEAGUE.DAT with --league) cannot be read or FILE cannot be
// written, which leaves FILE as it was. Every fault prints one line on
// standard error.
int RunScoreBulletin(const CommandLine& commandLine);
