// The round loop: one round from the menu's New Game: set-up, the first full
// draw, then frames (keys, rules, drawing, the wait for the next frame time)
// until the clock runs out or the caller presses Q. The loop owns the round
// and its scene for the length of the round and hands back the result. The
// frame delay comes from DELAY.TXT; the loop keeps the round's own idle
// time-out and shows the time's-up message.
#pragma once

#include <cstdint>

#include "door/record/door_session.h"
#include "door/terminal/key_input.h"
#include "door/terminal/output_sink.h"
#include "game/round/round_state.h"

// Milliseconds per frame from DELAY.TXT, 80 without a usable file.
std::int16_t LoadFrameDelay();

// One round at this frame delay; returns both scores when the clock ran out
// or the caller pressed Q. `standing` holds the scores as they stand after
// every frame (0 and 0 before the first), so that a session the door ends
// mid-round still has the round's score to save. The idle time-out ends the
// program. Keys are read through keys, the session's key loop; session is
// the door's, handed down from start-up.
RoundResult RunRound(OutputSink& out, KeyLoop& keys, const DoorSession& session,
                     std::int16_t frameDelayMs, RoundResult& standing);
// The same on a round the caller holds (tests look at it while it runs): the
// round is set up afresh at its clock's frameDelayMs.
RoundResult RunRound(OutputSink& out, KeyLoop& keys, const DoorSession& session, Round& round,
                     RoundResult& standing);

// The steps of a round.
// Seeds the round's generator from the time of day and sets everything but
// the frame delay up for a new round.
void BeginRound(Round& round);
// Takes the keys waiting now into the round; true when one was Q. Every key
// restarts the idle count (the MinutesUsed of the last key, or of the
// round's start); three minutes without one end the program.
bool ReadRoundKeys(OutputSink& out, KeyLoop& keys, const DoorSession& session, Round& round,
                   std::int16_t& lastKeyMinute);
void ShowTimeUp(OutputSink& out, KeyLoop& keys, const DoorSession& session,
                const RoundResult& result);
// Milliseconds since midnight by the time of day: the round's seed.
std::int32_t ClockMs();
// Waits until frameDelayMs after the last frame's scheduled start (the
// monotonic count) and returns this frame's.
std::int64_t WaitNextFrame(std::int64_t lastFrameMs, std::int16_t frameDelayMs);
void HideCursor(OutputSink& out);
void ShowCursor(OutputSink& out);
