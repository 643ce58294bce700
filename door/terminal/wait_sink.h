// The sink the door's waits draw on. A key wait can end or interrupt the
// screen the game is drawing (the idle notice, the time's-up line break, the
// sysop's chat and eject notice), and so can the wait for a line that does
// not drain, which the line's output queue runs on its own; neither is handed
// the game's sink, so start-up names the door's sink here once, before the
// first wait, and nothing else sets it. The key wait's own drawing takes the
// sink as a parameter below this point.
#pragma once

#include "door/terminal/output_sink.h"

// nullptr: none (tests, between sessions).
void SetWaitSink(OutputSink* out);
// The sink named by SetWaitSink; a wait that draws before start-up named
// one is a fault of the program, which stops at once.
OutputSink& WaitSink();
