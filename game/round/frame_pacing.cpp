// The frame delay (DELAY.TXT) and the wait for the next frame time. Frames
// are paced on the clock's monotonic count, on a schedule: each frame's
// target is the last target plus the delay, so a late wake-up or a slow
// frame is made up by the frames after it instead of adding up.
#include <cmath>
#include <string>

#include "door/terminal/multitasker.h"
#include "game/round/round_loop.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/parse_number.h"

namespace {

constexpr std::int16_t defaultFrameDelayMs = 80;
// A frame later than this (a stall: a sysop key waiting for the next key, a
// stopped process) restarts the schedule from now rather than racing
// through the missed frames.
constexpr std::int64_t stallLimitMs = 1000;

}  // namespace

std::int16_t LoadFrameDelay() {
  std::string line;
  int errorNumber = 0;
  // The file is optional: missing, unreadable or not a number gives 80.
  if (ReadFirstLine(FindFile("DELAY.TXT"), line, errorNumber) != ReadStatus::ok) {
    return defaultFrameDelayMs;
  }
  const std::optional<std::int64_t> value = ParseNumber(line);
  if (!value) return defaultFrameDelayMs;
  const auto speed = static_cast<std::int16_t>(*value);  // its low 16 bits
  if (speed <= 0) return defaultFrameDelayMs;
  // A speed figure of 20000 is the default 80 ms.
  long ms = std::lround(speed / 20000.0 * 80.0);
  if (ms < 10) ms = 10;
  if (ms > 250) ms = 250;
  return static_cast<std::int16_t>(ms);
}

std::int32_t ClockMs() {
  const TimeOfDay now = TheClock().Now();
  return now.hundredths * 10 + now.second * 1000 + now.minute * 60'000 + now.hour * 3'600'000;
}

std::int64_t WaitNextFrame(std::int64_t lastFrameMs, std::int16_t frameDelayMs) {
  const std::int64_t target = lastFrameMs + frameDelayMs;
  std::int64_t now = TheClock().MonotonicMs();
  while (now < target) {
    // Sleeps until the target; queued output goes to the line first.
    DoorPause(static_cast<int>(target - now));
    now = TheClock().MonotonicMs();
  }
  // stalled, in the frame's work or in this wait? the schedule restarts now
  return now - target > stallLimitMs ? now : target;
}
