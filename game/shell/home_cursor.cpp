#include "game/shell/home_cursor.h"

#include "door/terminal/output.h"

void HomeCursor() {
  MoveCursor(1, 1);
}
