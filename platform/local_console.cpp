#include "platform/local_console.h"

LocalConsole localConsole;

namespace {

ConsoleCell& CellRef(int x, int y) {
  return localConsole.cells[static_cast<std::size_t>((y - 1) * consoleColumns + (x - 1))];
}

void Changed() {
  ++localConsole.changeCount;
}

// Moves the window's rows up by one and blanks its bottom row.
void ScrollWindowUp() {
  LocalConsole& c = localConsole;
  for (int y = c.windowTop; y < c.windowBottom; ++y) {
    for (int x = c.windowLeft; x <= c.windowRight; ++x) CellRef(x, y) = CellRef(x, y + 1);
  }
  for (int x = c.windowLeft; x <= c.windowRight; ++x) {
    CellRef(x, c.windowBottom) = ConsoleCell{' ', c.attribute};
  }
}

// One row down in the same column; at the window's bottom the window scrolls.
void LineFeed() {
  LocalConsole& c = localConsole;
  if (c.cursorY < c.windowBottom) {
    ++c.cursorY;
  } else {
    ScrollWindowUp();
  }
}

void WriteByte(std::uint8_t byte) {
  LocalConsole& c = localConsole;
  switch (byte) {
    case '\r':
      c.cursorX = c.windowLeft;
      return;
    case '\n':
      LineFeed();
      return;
    case '\b':
      if (c.cursorX > c.windowLeft) --c.cursorX;
      return;
    case '\a':
      ++c.bellsRung;
      return;
    default:
      break;
  }
  CellRef(c.cursorX, c.cursorY) = ConsoleCell{byte, c.attribute};
  if (c.cursorX < c.windowRight) {
    ++c.cursorX;
  } else {
    c.cursorX = c.windowLeft;
    LineFeed();
  }
}

}  // namespace

void ConsoleReset() {
  // The change count goes on growing, so that a reset is seen as a change.
  const std::uint64_t changes = localConsole.changeCount;
  localConsole = LocalConsole{};
  localConsole.cells.fill(ConsoleCell{' ', 0x07});
  localConsole.changeCount = changes + 1;
}

void ConsoleSetWindow(int left, int top, int right, int bottom) {
  // A window that does not fit the screen, or is empty, is refused, as the
  // PC's console refuses it.
  if (left < 1 || top < 1 || right > consoleColumns || bottom > consoleRows || left > right ||
      top > bottom) {
    return;
  }
  LocalConsole& c = localConsole;
  c.windowLeft = left;
  c.windowTop = top;
  c.windowRight = right;
  c.windowBottom = bottom;
  c.cursorX = left;
  c.cursorY = top;
  Changed();
}

void ConsoleGotoXY(int x, int y) {
  LocalConsole& c = localConsole;
  const int column = c.windowLeft + x - 1;
  const int row = c.windowTop + y - 1;
  if (x < 1 || y < 1 || column > c.windowRight || row > c.windowBottom) return;
  c.cursorX = column;
  c.cursorY = row;
  Changed();
}

int ConsoleWhereX() {
  return localConsole.cursorX - localConsole.windowLeft + 1;
}
int ConsoleWhereY() {
  return localConsole.cursorY - localConsole.windowTop + 1;
}

void ConsoleSetAttribute(std::uint8_t attribute) {
  localConsole.attribute = attribute;
  Changed();
}

void ConsoleSetCursorVisible(bool visible) {
  localConsole.cursorVisible = visible;
  Changed();
}

void ConsoleSetVideoMode(std::uint16_t mode) {
  localConsole.videoMode = mode;
  Changed();
}

void ConsoleWrite(std::string_view bytes) {
  if (bytes.empty()) return;
  for (char b : bytes) WriteByte(static_cast<std::uint8_t>(b));
  Changed();
}

void ConsoleWriteLine(std::string_view bytes) {
  ConsoleWrite(bytes);
  ConsoleLineBreak();
}

void ConsoleLineBreak() {
  ConsoleWrite("\r\n");
}

void ConsoleClearWindow() {
  LocalConsole& c = localConsole;
  for (int y = c.windowTop; y <= c.windowBottom; ++y) {
    for (int x = c.windowLeft; x <= c.windowRight; ++x)
      CellRef(x, y) = ConsoleCell{' ', c.attribute};
  }
  c.cursorX = c.windowLeft;
  c.cursorY = c.windowTop;
  Changed();
}

void ConsoleClearToEndOfLine() {
  LocalConsole& c = localConsole;
  for (int x = c.cursorX; x <= c.windowRight; ++x) {
    CellRef(x, c.cursorY) = ConsoleCell{' ', c.attribute};
  }
  Changed();
}

ConsoleCell ConsoleCellAt(int x, int y) {
  if (x < 1 || y < 1 || x > consoleColumns || y > consoleRows) return ConsoleCell{' ', 0x07};
  return CellRef(x, y);
}

std::string ConsoleRowText(int y) {
  std::string text;
  if (y < 1 || y > consoleRows) return text;
  text.reserve(consoleColumns);
  for (int x = 1; x <= consoleColumns; ++x) text.push_back(static_cast<char>(CellRef(x, y).glyph));
  return text;
}
