// Fuzzes the local console: the input is a series of operations (window,
// cursor moves, clears, writes of arbitrary bytes). After each one the
// cursor must lie inside the window and no cell outside the window may
// have changed.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/local_console.h"

namespace {

bool CursorInWindow() {
  const LocalConsole& c = localConsole;
  return c.cursorX >= c.windowLeft && c.cursorX <= c.windowRight && c.cursorY >= c.windowTop &&
         c.cursorY <= c.windowBottom;
}

bool OutsideUnchanged(const LocalConsole& before) {
  const LocalConsole& c = localConsole;
  for (int y = 1; y <= consoleRows; ++y) {
    for (int x = 1; x <= consoleColumns; ++x) {
      if (x >= c.windowLeft && x <= c.windowRight && y >= c.windowTop && y <= c.windowBottom) {
        continue;
      }
      const std::size_t i = static_cast<std::size_t>((y - 1) * consoleColumns + (x - 1));
      if (!(before.cells[i] == c.cells[i])) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ConsoleReset();
  std::size_t i = 0;
  auto next = [&]() -> int { return i < size ? data[i++] : 0; };
  while (i < size) {
    const LocalConsole before = localConsole;
    switch (next() % 6) {
      case 0: {
        const int left = next() % 82, top = next() % 27, right = next() % 82, bottom = next() % 27;
        ConsoleSetWindow(left, top, right, bottom);
        break;
      }
      case 1:
        ConsoleGotoXY(next() % 84 - 1, next() % 28 - 1);
        break;
      case 2:
        ConsoleClearWindow();
        break;
      case 3:
        ConsoleClearToEndOfLine();
        break;
      case 4:
        ConsoleSetAttribute(static_cast<std::uint8_t>(next()));
        break;
      default: {
        const std::size_t n = static_cast<std::size_t>(next()) % 200;
        const std::size_t take = n < size - i ? n : size - i;
        ConsoleWrite(std::string_view(reinterpret_cast<const char*>(data + i), take));
        i += take;
        break;
      }
    }
    if (!CursorInWindow()) std::abort();
    // A new window may be set anywhere; otherwise what lies outside it stays.
    const bool sameWindow = before.windowLeft == localConsole.windowLeft &&
                            before.windowTop == localConsole.windowTop &&
                            before.windowRight == localConsole.windowRight &&
                            before.windowBottom == localConsole.windowBottom;
    if (sameWindow && !OutsideUnchanged(before)) std::abort();
  }
  return 0;
}
