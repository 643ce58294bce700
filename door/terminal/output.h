// Output primitives: every character the door shows goes through these.
// Each operation sends ANSI text to the caller (unless the session is local)
// and draws the same thing on the local console, whose window is rows 1..24;
// row 25 is the status line. Colours are cached in the session's textFore and
// textBack, which this module owns, so that only the changes needed are
// sent, as one SGR sequence; currentFore and currentBack, its own too, hold
// the local console's.
#pragma once

#include <cstdint>
#include <string_view>

// The bytes to the caller, unchanged, after a carrier test; nothing local.
// Text arguments hold at most 255 bytes; longer texts are cut.
void SendRaw(std::string_view text);
void WriteText(std::string_view text);
void WriteLine(std::string_view text);
void ClearScreen();
void ClearToEndOfLine();
void MoveCursor(int x, int y);
void SetForeground(int colour);
void SetBackground(int colour);
void SetColours(int fore, int back);
void SetLocalForeground(int colour);
void SetLocalBackground(int colour);
void ShowLocalScreenOff();

// The colours the caller's terminal is taken to show.
struct TerminalColours {
  std::uint8_t fore = 7;
  std::uint8_t back = 0;
};
TerminalColours CallerColours();
// Takes the caller's terminal to show these colours, with nothing sent:
// start-up's known start after the drop file, and a capture's, which puts
// the session's colours back when it ends.
void AssumeCallerColours(TerminalColours colours);

// The session is remote and the caller's line still has its carrier: what
// is sent now still reaches the caller (asked without ending the program).
bool CallerLineUp();
