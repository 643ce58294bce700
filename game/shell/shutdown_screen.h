// The last screen of a caller who quits through the menu: the record is
// saved once more (a play count for the quit), then "Shutting Down Game
// Play ..." and the ENTER prompt. The menu ends the program afterwards.
#pragma once

void ShowShutdown();
