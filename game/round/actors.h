// What moves during a round (the two frogs with their tongues, the bugs) and
// the two text lines around the scene: the score line on row 1 and the
// controls legend on row 24. Actors are drawn by difference: the scene keeps
// where and how each was last drawn, and erases it from the backdrop.
#pragma once

#include "door/terminal/output_sink.h"
#include "game/round/round_state.h"
#include "game/round/scene.h"

// The first full draw of a round.
void DrawRoundScreen(OutputSink& out, Scene& scene, const Round& round);

void DrawBugs(OutputSink& out, Scene& scene, const Round& round);
void DrawBug(OutputSink& out, Scene& scene, const Round& round, int slot);
void EraseBug(OutputSink& out, Scene& scene, const Round& round, int slot);

void DrawFrogs(OutputSink& out, Scene& scene, const Round& round);
void DrawFrog(OutputSink& out, Scene& scene, const Round& round, int frog);
void EraseFrog(OutputSink& out, Scene& scene, const Round& round, int frog);
// Green (the pad) while the frog sits, the sky colour while it jumps.
int FrogBackground(const Round& round, int frog);

void DrawHud(OutputSink& out, Scene& scene, const Round& round);
// Has the next DrawHud draw all three fields of the score line.
void ForgetHud(Scene& scene);
void ResetHud(OutputSink& out, Scene& scene, const Round& round);
void DrawLegend(OutputSink& out);
