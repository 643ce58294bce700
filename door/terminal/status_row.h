// Drawing on the status row of the local screen. The status line and the
// sysop's help line are written there with the console's own output: the
// game's cursor, window and colours are put aside first and put back after,
// so the game never notices.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/colours.h"

struct StatusRowSave {
  int cursorX = 1;
  int cursorY = 1;
  std::uint16_t fore = colour::lightGrey;
  std::uint16_t back = colour::black;
};

// Hides the local cursor, opens the window to the whole screen and sets the
// status colours; returns what to put back.
StatusRowSave EnterStatusRow();
// The game's colours, window and cursor position back (the cursor stays
// hidden; the caller restores it when the local screen is on).
void LeaveStatusRow(const StatusRowSave& saved);
// Writes on the status row, stopping short of column 80: a character there
// would wrap the cursor off the screen's last row and scroll the whole local
// screen up (a clock of 1000 minutes or more reaches it).
void WriteStatusText(std::string_view text);
