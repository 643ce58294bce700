// Where the output primitives (output.h) send what they draw. A sink has two
// sides: the bytes for a caller's terminal (ANSI text whose characters are
// CP437; the sink puts them in the form its destination takes) and the local
// console, on which the same things are drawn, or not at all. It also keeps
// the colour cache of the terminal its bytes reach, since that cache
// describes that one destination. The door's sink (door_sink.h) is the
// caller's line and the sysop's screen; a string sink (string_sink.h) keeps
// the bytes of a bulletin and draws nothing locally.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/colours.h"

class OutputSink {
 public:
  virtual ~OutputSink() = default;

  // The caller's side: bytes as the primitives build them.
  virtual void Send(std::string_view bytes) = 0;

  // The local side, in the text window of rows 1..24: text at the cursor (CR,
  // LF, BS and BEL interpreted), a line break, the window cleared with the
  // cursor going home, the line cleared from the cursor on, the cursor moved
  // (a place outside the window ignored), and the colours of what is drawn
  // next.
  virtual void DrawText(std::string_view text) = 0;
  virtual void DrawLineBreak() = 0;
  virtual void DrawClear() = 0;
  virtual void DrawClearToEndOfLine() = 0;
  virtual void DrawCursorAt(int x, int y) = 0;
  virtual void DrawForeground(int colour) = 0;
  virtual void DrawBackground(int colour) = 0;

  // The colours the terminal that Send reaches is taken to show: the cache
  // that decides which SGR sequence a colour change sends. Only the colour
  // primitives change them; a sink starts at light grey on black, the state
  // a terminal is taken to be in when the door begins.
  std::uint8_t textFore = colour::lightGrey;
  std::uint8_t textBack = colour::black;

 protected:
  // A sink is copied only as what it is, never through this interface.
  OutputSink() = default;
  OutputSink(const OutputSink&) = default;
  OutputSink& operator=(const OutputSink&) = default;
};
