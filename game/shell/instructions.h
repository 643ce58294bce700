// The instructions page behind the menu's I: the goal, the keys, what
// flies and dragonflies are worth and how long a round lasts. The numbers
// come from the round's own rules, so the page always agrees with the game.
#pragma once

#include "door/record/door_session.h"
#include "door/terminal/key_input.h"
#include "door/terminal/output_sink.h"

void ShowInstructions(OutputSink& out, KeyLoop& keys, const DoorSession& session);
