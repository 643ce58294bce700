// The league's standings as bulletins (thefen --scores FORM --league), in the
// forms of the high-score bulletins: ANSI (the league page itself, drawn by
// the page's own code into a buffer), plain CP437 text with CR LF line ends,
// a standalone UTF-8 HTML page and a UTF-8 JSON list, each with the BBS of
// every entry.
#pragma once

#include <string>

#include "game/bulletin/bulletin_forms.h"
#include "game/league/league_table.h"

// The whole document of a form.
std::string LeagueBulletinDocument(BulletinForm form, const LeagueTable& table);

// The forms one by one. The ANSI form is rows 1 to 15 of the league page; it
// starts with a colour reset and a clear, has no ENTER prompt and leaves the
// cursor at the start of row 17 in light grey on black.
std::string AnsiLeagueBulletin(const LeagueTable& table);
std::string TextLeagueBulletin(const LeagueTable& table);
std::string HtmlLeagueBulletin(const LeagueTable& table);
// [{"rank": 1, "name": ..., "bbs": ..., "score": ..., "date": ...}, ...]
std::string JsonLeagueBulletin(const LeagueTable& table);
