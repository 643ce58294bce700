// The local console: an in-memory 80x25 PC text screen. Each cell is one
// CP437 byte and one attribute byte (4 foreground bits, blink bit, 3
// background bits). It behaves as a PC text console does: a text window, a
// current attribute, a cursor, CR/LF/BS/BEL interpreted, every other byte
// drawn as its glyph (ESC included), wrapping at the window's right edge and
// scrolling inside the window. The door draws only on this model; the
// presenter shows it on the sysop's terminal, and tests read its cells.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

constexpr int consoleColumns = 80;
constexpr int consoleRows = 25;

struct ConsoleCell {
  std::uint8_t glyph = ' ';
  std::uint8_t attribute = 0x07;
  friend bool operator==(const ConsoleCell&, const ConsoleCell&) = default;
};

struct LocalConsole {
  std::array<ConsoleCell, consoleColumns * consoleRows> cells{};
  // The text window, in screen columns and rows counted from 1.
  int windowLeft = 1, windowTop = 1, windowRight = consoleColumns, windowBottom = consoleRows;
  // The cursor, in screen columns and rows counted from 1.
  int cursorX = 1, cursorY = 1;
  bool cursorVisible = true;
  std::uint8_t attribute = 0x07;
  std::uint16_t videoMode = 3;    // 80x25 colour text
  int bellsRung = 0;              // BEL characters written; the presenter beeps for new ones
  std::uint64_t changeCount = 0;  // grows on every change, so the presenter repaints only then
};

extern LocalConsole localConsole;

// Blank screen in light grey on black, whole-screen window, cursor home.
void ConsoleReset();

// Window, cursor and attribute. A window that does not fit the screen is
// ignored; a new window puts the cursor at its top left.
void ConsoleSetWindow(int left, int top, int right, int bottom);
// Cursor to column x, row y of the window (counted from 1); a position outside
// the window is ignored.
void ConsoleGotoXY(int x, int y);
int ConsoleWhereX();  // cursor column within the window
int ConsoleWhereY();  // cursor row within the window
void ConsoleSetAttribute(std::uint8_t attribute);
void ConsoleSetCursorVisible(bool visible);
void ConsoleSetVideoMode(std::uint16_t mode);

// Writing at the cursor in the current attribute.
void ConsoleWrite(std::string_view bytes);
void ConsoleWriteLine(std::string_view bytes);  // the bytes, then a line break
void ConsoleLineBreak();                        // column 1 of the next row, scrolling at the bottom
void ConsoleClearWindow();       // current attribute; cursor to the window's top left
void ConsoleClearToEndOfLine();  // to the window's right edge, current attribute

// Reading the screen (screen columns and rows counted from 1).
ConsoleCell ConsoleCellAt(int x, int y);
std::string ConsoleRowText(int y);  // the 80 glyphs of a row
