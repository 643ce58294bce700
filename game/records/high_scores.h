// The high-score screen behind the menu's H: the five best players from
// DEZADU.DAT as it stands now, the caller's own row in light cyan. Each
// field is written at its own column, so a long name runs under the score
// and date columns and is overwritten there. The score bulletin draws the
// same rows with DrawHighScoreTable.
#pragma once

#include <optional>
#include <string_view>

#include "door/record/door_session.h"
#include "door/terminal/key_input.h"
#include "door/terminal/output_sink.h"
#include "game/records/top_scores.h"

// The screen's title and its note when no one has scored; the score
// bulletin's text forms carry the same.
constexpr std::string_view highScoresTitle = "T H E   F E N   H I G H   S C O R E S";
constexpr std::string_view noScores = "(no scores yet)";

// The caller's own row is the session's caller's.
void ShowHighScores(OutputSink& out, KeyLoop& keys, const DoorSession& session);

// The dark grey rule of the score screens, columns 7 to 74 of row y: under
// the title and under the column heads (the league page has the same).
void DrawScoreRule(OutputSink& out, int y);

// Rows 1 to 10 of the screen: the title, the column heads between dash
// lines and the table (or "(no scores yet)"), on black. The row whose name
// equals callersName is light cyan, every other light grey; without a name
// no row is picked out.
void DrawHighScoreTable(OutputSink& out, const TopScoreTable& table,
                        std::optional<std::string_view> callersName);
