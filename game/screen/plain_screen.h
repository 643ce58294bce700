// The start of every full screen of the game: the screen cleared in the plain
// colours, light grey on black, which each screen then draws over.
#pragma once

#include "door/terminal/output_sink.h"

void ClearPlainScreen(OutputSink& out);
