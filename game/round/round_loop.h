// The round loop: one round from the menu's New Game: set-up, the first full
// draw, then frames (keys, rules, drawing, the wait for the next frame time)
// until the clock runs out or the caller presses Q. It owns the frame delay
// read from DELAY.TXT, the round's own idle time-out and the time's-up
// message.
#pragma once

#include <cstdint>

// The monotonic count at the last frame's scheduled start.
extern std::int64_t lastFrameMs;
extern bool roundOver;
extern std::int16_t lastKeyMinute;

void LoadFrameDelay();
void RunRound();
void BeginRound();
void ReadRoundKeys();
void ShowTimeUp();
// Milliseconds since midnight by the time of day: the round's seed.
std::int32_t ClockMs();
void WaitNextFrame();
void HideCursor();
void ShowCursor();
