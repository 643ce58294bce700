#include "door/terminal/local_cursor.h"

#include "platform/local_console.h"

namespace {
// What the sysop's terminal counts as: a colour display with 16-line
// characters, so the underline cursor would be lines 14 to 15.
constexpr std::uint8_t vgaColourAdapter = 3;
constexpr std::uint16_t vgaCellHeight = 16;
}  // namespace

std::uint8_t AdapterType() {
  return vgaColourAdapter;
}

std::uint16_t CellHeight() {
  return vgaCellHeight;
}

void HideLocalCursor() {
  ConsoleSetCursorVisible(false);
}

// The terminal draws its own normal cursor; there is no scan-line shape to set.
void RestoreLocalCursor() {
  ConsoleSetCursorVisible(true);
}
