// A string sink: the bytes a caller on a CP437 ANSI line would receive, kept
// in a string (the ANSI bulletins, drawn by the screens' own code); nothing
// is drawn locally and no line is touched. Its bytes start with a colour
// reset (ESC[0m), so that whatever shows them is in the state the colour
// cache starts from, light grey on black, however the text before it left
// the terminal.
#pragma once

#include <string>
#include <string_view>

#include "door/terminal/output_sink.h"

class StringSink final : public OutputSink {
 public:
  void Send(std::string_view text) override { bytes += text; }

  void DrawText(std::string_view) override {}
  void DrawLineBreak() override {}
  void DrawClear() override {}
  void DrawClearToEndOfLine() override {}
  void DrawCursorAt(int, int) override {}
  void DrawForeground(int) override {}
  void DrawBackground(int) override {}

  std::string bytes = "\x1b[0m";
};
