// The round result screen: the yellow box naming the winner, both scores,
// the new-high-score line, and the ENTER prompt. The round's result comes
// from the round loop; the caller's stored best (the player record's
// bestScore before this round is saved) is handed in by the menu, which owns
// the player record.
#pragma once

#include <cstdint>

#include "door/record/door_session.h"
#include "door/terminal/key_input.h"
#include "door/terminal/output_sink.h"
#include "game/round/round_state.h"

void ShowRoundResult(OutputSink& out, KeyLoop& keys, const DoorSession& session,
                     const RoundResult& result, std::int32_t storedBestScore);
