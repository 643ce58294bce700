// The league standings page: behind the high-score screen when the BBS is in
// a league (LEAGUE in the configuration), the ten best entries across every
// BBS of LEAGUE.DAT in the high-score screen's look, the caller's own
// entries in light cyan. The league bulletin draws the same rows with
// DrawLeagueTable.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "door/record/door_session.h"
#include "door/terminal/key_input.h"
#include "door/terminal/output_sink.h"
#include "game/league/league_table.h"

// The page's title and its note when there are no standings; the league
// bulletin's text forms carry the same.
constexpr std::string_view leagueTitle = "T H E   F E N   L E A G U E   S T A N D I N G S";
constexpr std::string_view noLeagueStandings = "(no league standings yet)";

// Whose entries are picked out: a player's name ("FIRST LAST") on one BBS of
// the league. The same name on another BBS is another player.
struct LeagueCaller {
  std::string_view name;
  int bbsNumber = 0;
};

// This BBS is in a league (the session's configuration names one).
bool InLeague(const DoorSession& session);

// Reads LEAGUE.DAT and shows the page until the caller presses ENTER.
void ShowLeagueStandings(OutputSink& out, KeyLoop& keys, const DoorSession& session);

// The page for standings already read: the table when readable, otherwise a
// note on the page and the problem in the door log; then the ENTER prompt.
void ShowLeaguePage(OutputSink& out, KeyLoop& keys, const DoorSession& session, bool readable,
                    const LeagueTable& table, std::string_view problem);

// Rows 1 to 15 of the page: the title, the column heads between dash lines
// and the table (or "(no league standings yet)"), on black. Names are cut to
// their columns so that a long BBS name never runs past the screen's edge.
// Without a caller no entry is picked out.
void DrawLeagueTable(OutputSink& out, const LeagueTable& table, std::optional<LeagueCaller> caller);
