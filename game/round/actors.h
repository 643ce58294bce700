// What moves during a round (the two frogs with their tongues, the bugs) and
// the two text lines around the scene: the score line on row 1 and the
// controls legend on row 24. Actors are drawn by difference: each remembers
// where and how it was last drawn, and is erased from the backdrop.
#pragma once

#include <array>
#include <cstdint>

// What the score line last showed; -1 forces the field to be drawn.
extern std::array<std::int32_t, 3> hudScores;  // [1] caller, [2] CPU
extern std::int16_t hudSeconds;

// The first full draw of a round.
void DrawRoundScreen();

void DrawBugs();
void DrawBug(int slot);
void EraseBug(int slot);

void DrawFrogs();
void DrawFrog(int frog);
void EraseFrog(int frog);
// Green (the pad) while the frog sits, the sky colour while it jumps.
int FrogBackground(int frog);

void DrawHud();
// Has the next DrawHud draw all three fields of the score line.
void ForgetHud();
void ResetHud();
void DrawLegend();
