// What moves during a round (the two frogs with their tongues, the bugs) and
// the two text lines around the scene: the score line on row 1 and the
// controls legend on row 24. Actors are drawn by difference: the scene keeps
// where and how each was last drawn, and erases it from the backdrop.
#pragma once

#include "game/round/round_state.h"
#include "game/round/scene.h"

// The first full draw of a round.
void DrawRoundScreen(Scene& scene, const Round& round);

void DrawBugs(Scene& scene, const Round& round);
void DrawBug(Scene& scene, const Round& round, int slot);
void EraseBug(Scene& scene, const Round& round, int slot);

void DrawFrogs(Scene& scene, const Round& round);
void DrawFrog(Scene& scene, const Round& round, int frog);
void EraseFrog(Scene& scene, const Round& round, int frog);
// Green (the pad) while the frog sits, the sky colour while it jumps.
int FrogBackground(const Round& round, int frog);

void DrawHud(Scene& scene, const Round& round);
// Has the next DrawHud draw all three fields of the score line.
void ForgetHud(Scene& scene);
void ResetHud(Scene& scene, const Round& round);
void DrawLegend();
