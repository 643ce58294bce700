// Output primitives: every character the door shows goes through these. Each
// operation sends ANSI text through a sink to the caller's terminal and draws
// the same thing on the sink's local console, whose window is rows 1..24;
// row 25 is the status line. Colours are cached in the sink's
// textFore/textBack so that only the changes needed are sent, as one SGR
// sequence; the session's currentFore and currentBack, which this module
// owns, hold the local console's.
#pragma once

#include <cstdint>
#include <string_view>

#include "door/terminal/output_sink.h"

// The bytes to the caller, unchanged; nothing local. Text arguments hold at
// most 255 bytes; longer texts are cut.
void SendRaw(OutputSink& out, std::string_view text);
void WriteText(OutputSink& out, std::string_view text);
void WriteLine(OutputSink& out, std::string_view text);
void ClearScreen(OutputSink& out);
void ClearToEndOfLine(OutputSink& out);
void MoveCursor(OutputSink& out, int x, int y);
void SetForeground(OutputSink& out, int colour);
void SetBackground(OutputSink& out, int colour);
void SetColours(OutputSink& out, int fore, int back);

// The local console alone: the colours requested for it, kept in the session
// (currentFore, currentBack) so that the status line can put them back after
// its own; with MONO they change no attribute. The notice that stands on a
// cleared local screen while it is off (/V).
void SetLocalForeground(int colour);
void SetLocalBackground(int colour);
void ShowLocalScreenOff();

// The session is remote and the caller's line still has its carrier: what
// is sent now still reaches the caller (asked without ending the program).
bool CallerLineUp();
