// The local cursor: hidden while the status and help lines are drawn, put
// back afterwards and at program end. The sysop's terminal has no scan-line
// cursor shapes, so hide and restore are the console's invisible and normal
// cursor; the adapter is reported as VGA colour with 16-line characters.
#pragma once

#include <cstdint>

std::uint8_t AdapterType();
std::uint16_t CellHeight();
void HideLocalCursor();
void RestoreLocalCursor();
