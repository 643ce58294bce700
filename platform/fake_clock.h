// FakeClock: a clock for tests. Time stands still until a sleep or a wait
// advances it; events scheduled at a time (a key pressed, a byte from the
// caller) run when fake time reaches them, and a wait ends at the next event.
// The time of day can be set (the wall clock stepped) while the monotonic
// count runs on undisturbed, as on a real machine.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "platform/clock.h"

class FakeClock : public Clock {
 public:
  // Starts at the given time of day on the given date.
  explicit FakeClock(TimeOfDay start = {12, 0, 0, 0}, CalendarDate date = {1996, 3, 7});

  TimeOfDay Now() override;
  CalendarDate Today() override;
  // Starts at monotonicOrigin, as a machine's count starts at its boot and not
  // at zero, so that a reading taken for an interval shows as one.
  std::int64_t MonotonicMs() override { return monotonicOrigin + elapsedMs_; }
  bool Sleep(int ms, std::span<const int> watched, bool& firstHadInput) override;
  using Clock::Sleep;
  bool WaitInput(int timeoutMs, std::span<const int> fds, bool inputReady) override;

  // Moves fake time on by ms, running the events that fall due on the way.
  void Advance(std::int64_t ms);
  // Runs action once fake time is at least ms after the clock's start.
  void At(std::int64_t ms, std::function<void()> action);
  // Milliseconds since the clock's start.
  std::int64_t Elapsed() const { return elapsedMs_; }
  // Sets a time of day directly (the wall clock stepped, midnight); the
  // monotonic count and the events keep their places.
  void SetTimeOfDay(TimeOfDay time);

  static constexpr std::int64_t monotonicOrigin = 7'200'000;

 private:
  void RunDue();
  std::int64_t startMsOfDay_;
  std::int64_t elapsedMs_ = 0;
  CalendarDate date_;
  std::multimap<std::int64_t, std::function<void()>> events_;
};
