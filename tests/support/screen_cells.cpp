#include "tests/support/screen_cells.h"

#include <vterm.h>

#include "platform/cp437.h"
#include "platform/local_console.h"

namespace {

// ANSI colour numbers in PC order: ANSI has red at 1 and blue at 4, the PC
// the other way round (and cyan and brown likewise). The map is its own
// inverse.
int PcColour(int ansi) {
  static constexpr int pcColours[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return pcColours[ansi & 7] | (ansi & 8);
}

}  // namespace

CallerCell VtermCellAt(const VTermScreen* screen, int x, int y) {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen, VTermPos{y - 1, x - 1}, &cell);
  CallerCell out;
  out.character = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  if (VTERM_COLOR_IS_DEFAULT_FG(&cell.fg)) {
    out.fore = cell.attrs.bold ? 15 : 7;
  } else if (VTERM_COLOR_IS_INDEXED(&cell.fg)) {
    out.fore = PcColour(cell.fg.indexed.idx & 15);
    if (cell.attrs.bold && out.fore < 8) out.fore += 8;
  }
  if (VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) {
    out.back = 0;
  } else if (VTERM_COLOR_IS_INDEXED(&cell.bg)) {
    out.back = PcColour(cell.bg.indexed.idx & 7);
  }
  out.blink = cell.attrs.blink != 0;
  return out;
}

int AttributeFore(std::uint8_t attribute) {
  return attribute & 0x0F;
}

int AttributeBack(std::uint8_t attribute) {
  return (attribute >> 4) & 0x07;
}

bool AttributeBlink(std::uint8_t attribute) {
  return (attribute & 0x80) != 0;
}

std::uint8_t ConsoleGlyphAt(int x, int y) {
  return ConsoleCellAt(x, y).glyph;
}

std::uint8_t ConsoleAttributeAt(int x, int y) {
  return ConsoleCellAt(x, y).attribute;
}

int ConsoleForeAt(int x, int y) {
  return AttributeFore(ConsoleAttributeAt(x, y));
}

int ConsoleBackAt(int x, int y) {
  return AttributeBack(ConsoleAttributeAt(x, y));
}

CallerCell ConsoleCellShown(int x, int y) {
  const ConsoleCell cell = ConsoleCellAt(x, y);
  CallerCell out;
  const char32_t character = Cp437ToUnicode(cell.glyph);
  out.character = character == 0 ? U' ' : character;
  out.fore = AttributeFore(cell.attribute);
  out.back = AttributeBack(cell.attribute);
  out.blink = AttributeBlink(cell.attribute);
  return out;
}

std::string ConsoleTextAt(int x, int y, int n) {
  return ConsoleRowText(y).substr(x - 1, n);
}

bool ConsoleRowBlank(int y) {
  return ConsoleRowText(y) == std::string(consoleColumns, ' ');
}

std::string ConsoleRowTrimmed(int y) {
  std::string row = ConsoleRowText(y);
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

int ConsoleRowReading(std::string_view text) {
  for (int y = 1; y <= consoleRows; ++y) {
    if (ConsoleRowTrimmed(y) == text) return y;
  }
  return 0;
}

std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}
