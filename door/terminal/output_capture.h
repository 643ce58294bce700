// Output capture: the output primitives drawing into a byte buffer instead
// of onto a caller's line, so that a screen can be kept as a file holding
// exactly the bytes a caller on a CP437 ANSI line would receive (the score
// bulletin). While a capture runs the output goes to a MemoryLine, whatever
// the session is (the session's outputCaptured, this module's); the local
// console is drawn on as always. The line, the UTF-8 setting and the colour
// cache are put back when it finishes.
#pragma once

#include <string>

// Starts a capture. Its first bytes reset the terminal's colours (ESC[0m), so
// that whatever shows the capture is in the state the colour cache starts
// from (light grey on black), however the text before it left it.
void StartOutputCapture();
// The bytes sent since StartOutputCapture; the previous line and settings
// are back in force.
std::string FinishOutputCapture();
