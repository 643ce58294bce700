// The high-score table as score bulletins, the files BBS packages show on
// their bulletin menu or put on the web: ANSI (the high-score screen itself,
// drawn by the screen's own code through the door's output primitives into
// a string sink: CP437 bytes and colour sequences as a caller receives them),
// plain text (CP437 like the ANSI form, aligned columns, CR LF line ends, as
// a BBS shows text bulletins), a standalone HTML page and JSON for other
// programs (both UTF-8, every CP437 byte turned into its glyph).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/records/top_scores.h"

enum class BulletinForm { ansi, text, html, json };

// The form named "ansi", "text", "html" or "json" (in any case).
std::optional<BulletinForm> BulletinFormNamed(std::string_view name);

// The whole document of a form.
std::string BulletinDocument(BulletinForm form, const TopScoreTable& table);

// The forms one by one. The ANSI form is rows 1 to 10 of the high-score
// screen; it starts with a colour reset and a clear, has no ENTER prompt (the
// BBS shows its own pause after a bulletin) and leaves the cursor at the
// start of row 12 in light grey on black.
std::string AnsiBulletin(const TopScoreTable& table);
std::string TextBulletin(const TopScoreTable& table);
std::string HtmlBulletin(const TopScoreTable& table);
std::string JsonBulletin(const TopScoreTable& table);
