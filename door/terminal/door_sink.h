// The door's sink: what the game and the door draw goes to the caller's line
// through the serial component and onto the local console, where the sysop
// watches. In a local session nothing is sent. With the local screen off
// (/V) the console stays blank but for a notice, and its cursor still moves
// so that it tracks the caller's. The caller's characters go out as CP437,
// the bytes a BBS terminal takes, or as UTF-8 for a terminal that takes that
// (UTF8, --utf8); the encoding may change while the session runs, once the
// caller's terminal is known. The program's entry makes the one door's sink
// and hands it down.
#pragma once

#include <string_view>

#include "door/terminal/output_sink.h"

enum class LineEncoding {
  cp437,  // bytes as the door draws them
  utf8,   // bytes of 128 and above as the UTF-8 of their CP437 glyph
};

class DoorSink final : public OutputSink {
 public:
  void SetEncoding(LineEncoding lineEncoding) { encoding = lineEncoding; }
  LineEncoding Encoding() const { return encoding; }

  // A caller known to be gone (found by a wait, a read or a write, not asked
  // here) ends the session here.
  void Send(std::string_view bytes) override;

  void DrawText(std::string_view text) override;
  void DrawLineBreak() override;
  void DrawClear() override;
  void DrawClearToEndOfLine() override;
  void DrawCursorAt(int x, int y) override;
  void DrawForeground(int colour) override;
  void DrawBackground(int colour) override;

 private:
  LineEncoding encoding = LineEncoding::cp437;
};
