// An independent terminal emulator for tests: the bytes the door sends to
// the caller, interpreted by libvterm, read back as characters and PC colour
// numbers. Read as CP437 (Feed), every byte is one character, as on a BBS
// terminal: those of 128 and above are turned into their Unicode glyphs
// before libvterm sees them (a C1 control would otherwise swallow them), so
// cells compare by Unicode character. Read as UTF-8 (FeedUtf8), a letter's
// bytes make one character, as on a plain UTF-8 terminal. What the terminal
// answers to the bytes (the cursor's position for ESC [ 6 n) is kept for the
// caller's end to send back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/support/screen_cells.h"

struct VTerm;
struct VTermScreen;

class CallerScreen {
 public:
  explicit CallerScreen(int rows = 25, int columns = 80);
  ~CallerScreen();
  CallerScreen(const CallerScreen&) = delete;
  CallerScreen& operator=(const CallerScreen&) = delete;

  // Bytes as the door sends them on a CP437 line.
  void Feed(std::string_view cp437Bytes);
  // Bytes already in UTF-8 (a line in UTF-8 mode).
  void FeedUtf8(std::string_view bytes);

  // Column x, row y, counted from 1.
  CallerCell Cell(int x, int y) const;
  // A row's characters as UTF-8.
  std::string RowText(int y) const;
  int CursorX() const;
  int CursorY() const;
  bool CursorVisible() const { return cursorVisible_; }
  // How often the bytes set the window title or the icon name (OSC 0, 1, 2).
  int TitleChanges() const { return titleChanges_; }
  // What the terminal has answered since the last call (ESC [ row ; col R
  // for a cursor-position request), to go back on the line.
  std::string TakeAnswers();

  // Rows 1..rows of the local console against this screen: the same
  // characters, the same background everywhere, the same foreground and
  // blink wherever a cell is not blank.
  ::testing::AssertionResult AgreesWithLocalConsole(int rows = 24) const;

  bool cursorVisible_ = true;
  int titleChanges_ = 0;
  std::string answers_;

 private:
  VTerm* vt_;
  VTermScreen* screen_;
  int columns_;
};
