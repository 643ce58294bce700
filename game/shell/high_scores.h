// The high-score screen behind the menu's H: the five best players from
// DEZADU.DAT as it stands now, the caller's own row in light cyan. Each
// field is written at its own column, so a long name runs under the score
// and date columns and is overwritten there.
#pragma once

void ShowHighScores();
