// Session guards: time accounting since entry, the status line on row 25 of
// the local screen (caller, door and node, time left), where the time limit
// is enforced, the idle check of key waits, and the carrier-loss exit. Time
// since entry is counted on the clock's monotonic count, so setting the wall
// clock (NTP, daylight saving, the sysop) neither ends nor stretches a
// session. The carrier guard lies below the output primitives, in
// carrier.h, and comes with this header as one of the guards.
#pragma once

#include <cstdint>

#include "door/terminal/carrier.h"

struct ElapsedParts {
  std::int16_t hours = 0;
  std::int16_t minutes = 0;
  std::int16_t seconds = 0;
};

// A caller is cut off after this many whole minutes of the session's clock
// without a key: in a key wait by CheckIdle, and during a round, which never
// waits for a key, by the round loop's own rule.
constexpr int idleMinutes = 3;

// The time since entry in whole hours, minutes and seconds (a second not
// yet full does not count).
ElapsedParts ElapsedTime();
// Milliseconds until the next whole second since entry, 1 to 1000: where the
// status clock next changes and the minutes can next go up.
int MsToNextSecond();
std::int16_t MinutesUsed();
std::int16_t MinutesRemaining();
void RefreshStatusLine();
void CheckIdle(std::int16_t waitStart);
