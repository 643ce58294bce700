// The last screen of a caller who quits through the menu: the record is
// saved once more (a play count for the quit, with the last round's score,
// 0 when none was played), then "Shutting Down Game Play ..." and the ENTER
// prompt. The menu ends the program afterwards.
#pragma once

#include <cstdint>

#include "door/record/door_session.h"
#include "door/terminal/key_input.h"
#include "door/terminal/output_sink.h"

void ShowShutdown(OutputSink& out, KeyLoop& keys, const DoorSession& session,
                  std::int32_t lastRoundScore);
