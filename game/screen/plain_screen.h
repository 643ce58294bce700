// The start of every full screen of the game: the screen cleared in the plain
// colours, light grey on black, which each screen then draws over.
#pragma once

void ClearPlainScreen();
