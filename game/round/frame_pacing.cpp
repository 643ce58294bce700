// The frame delay (DELAY.TXT) and the wait for the next frame time.
#include <cmath>
#include <string>

#include "door/terminal/multitasker.h"
#include "game/round/round_loop.h"
#include "game/round/round_state.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/parse_number.h"

std::int32_t lastFrameMs = 0;

namespace {

constexpr std::int16_t defaultFrameDelayMs = 80;
constexpr std::int32_t msPerDay = 86'400'000;

}  // namespace

void LoadFrameDelay() {
  roundState.frameDelayMs = defaultFrameDelayMs;
  std::string line;
  int errorNumber = 0;
  // The file is optional: missing, unreadable or not a number leaves 80.
  if (ReadFirstLine(FindFile("DELAY.TXT"), line, errorNumber) != ReadStatus::ok) return;
  const std::optional<std::int64_t> value = ParseNumber(line);
  if (!value) return;
  const auto speed = static_cast<std::int16_t>(*value);  // its low 16 bits
  if (speed <= 0) return;
  // A speed figure of 20000 is the default 80 ms.
  long ms = std::lround(speed / 20000.0 * 80.0);
  if (ms < 10) ms = 10;
  if (ms > 250) ms = 250;
  roundState.frameDelayMs = static_cast<std::int16_t>(ms);
}

std::int32_t ClockMs() {
  const TimeOfDay now = TheClock().Now();
  return now.hundredths * 10 + now.second * 1000 + now.minute * 60'000 + now.hour * 3'600'000;
}

void WaitNextFrame() {
  const std::int32_t target = lastFrameMs + roundState.frameDelayMs;
  for (;;) {
    std::int32_t now = ClockMs();
    // A reading below the last one means midnight has passed.
    if (now < lastFrameMs) now += msPerDay;
    if (now >= target) break;
    // Sleeps until the target; queued output goes to the line first.
    DoorPause(target - now);
  }
  lastFrameMs = ClockMs();
}
