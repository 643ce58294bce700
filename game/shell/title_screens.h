// The two pictures around the main menu: the intro page shown once per run
// (the maker's logo, the game's name in block letters, the ENTER prompt) and
// the title banner the menu draws across rows 1 to 8 on every pass. Both are
// drawn only through the door's output operations, so the caller and the
// local screen show the same picture.
#pragma once

#include "door/record/door_session.h"
#include "door/terminal/key_input.h"
#include "door/terminal/output_sink.h"

// Clears the screen and draws rows 1 to 8; the background is left black.
void DrawTitleBanner(OutputSink& out);
// The splash page; returns once the caller has pressed ENTER.
void ShowIntro(OutputSink& out, KeyLoop& keys, const DoorSession& session);
