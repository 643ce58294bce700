// Screen cells read for tests, both screens of a session in one form: the
// caller's (libvterm's cells, through CallerScreen) and the local console's
// (the sysop's, CP437 glyphs and PC attribute bytes). A cell reads as a
// character and PC colour numbers; a row as text. The fixtures' short
// helpers and the screen comparisons are all built on these readers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct VTermScreen;

// One cell as a terminal shows it.
struct CallerCell {
  char32_t character = U' ';
  int fore = 7;  // 0..15
  int back = 0;  // 0..7
  bool blink = false;
};

// libvterm's cell at column x, row y (counted from 1): a cell that holds
// nothing reads as a blank; ANSI colours are turned into the PC's order
// (ANSI has red at 1 and blue at 4), bold into the bright foregrounds.
CallerCell VtermCellAt(const VTermScreen* screen, int x, int y);

// The parts of a PC attribute byte: 4 foreground bits, 3 background bits
// and the blink bit.
int AttributeFore(std::uint8_t attribute);
int AttributeBack(std::uint8_t attribute);
bool AttributeBlink(std::uint8_t attribute);

// The local console's cell at column x, row y (counted from 1).
std::uint8_t ConsoleGlyphAt(int x, int y);
std::uint8_t ConsoleAttributeAt(int x, int y);
int ConsoleForeAt(int x, int y);
int ConsoleBackAt(int x, int y);
// The local console's cell as the caller's terminal shows it: the glyph as
// its Unicode character, a NUL glyph as a blank.
CallerCell ConsoleCellShown(int x, int y);

// n glyphs of row y of the local console from column x.
std::string ConsoleTextAt(int x, int y, int n);
// Row y of the local console holds only blanks.
bool ConsoleRowBlank(int y);
// The glyphs of row y of the local console without its trailing blanks.
std::string ConsoleRowTrimmed(int y);
// The first row of the local console that reads text exactly, trailing
// blanks aside; 0 when none.
int ConsoleRowReading(std::string_view text);

// A character as UTF-8.
std::string Utf8(char32_t character);
