// The closing element of the game's full screens: at a column and row,
// "[= " in light blue, "ENTER" in white, " =]" in light blue. The screen
// then reads keys with WaitForEnter.
#pragma once

#include "door/record/door_session.h"
#include "door/terminal/key_input.h"
#include "door/terminal/output_sink.h"

void EnterPrompt(OutputSink& out, int x, int y);
// Reads keys through the session's key loop until ENTER, every other key
// ignored; the key loop's own drawing (a chat, an ending's notice) goes to
// out.
void WaitForEnter(OutputSink& out, KeyLoop& keys, const DoorSession& session);
