#include "door/terminal/local_cursor.h"

#include "platform/local_console.h"

void HideLocalCursor() {
  ConsoleSetCursorVisible(false);
}

// The terminal draws its own normal cursor; there is no scan-line shape to set.
void RestoreLocalCursor() {
  ConsoleSetCursorVisible(true);
}
