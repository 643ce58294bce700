// The local cursor: hidden while the status and help lines are drawn, put
// back afterwards and at program end. The sysop's terminal has no scan-line
// cursor shapes, so hide and restore are the console's invisible and normal
// cursor, and no display adapter needs to be told apart.
#pragma once

void HideLocalCursor();
void RestoreLocalCursor();
