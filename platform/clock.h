// The clock: time of day, date, a monotonic millisecond count, delays and
// input waits. Intervals (the idle time-out, the time limit, pauses, frame
// pacing) are reckoned on the monotonic count, which never steps when the
// wall clock is set; the time of day and the date are for what callers see
// (dates, the log) and for the round's seed. A hang-up or a termination
// signal ends the system clock's waits at once, also when it came just
// before the wait began. Two implementations: the system clock, and a fake
// one for tests whose delays and waits advance fake time, so time limits,
// idle time-outs, wall-clock steps and frame pacing are tested without
// waiting.
#pragma once

#include <cstdint>
#include <span>

struct TimeOfDay {
  int hour = 0;  // 0..23
  int minute = 0;
  int second = 0;
  int hundredths = 0;
};

struct CalendarDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual TimeOfDay Now() = 0;
  virtual CalendarDate Today() = 0;
  // Milliseconds on a clock that only runs forward at the pace of real time,
  // from an arbitrary origin: differences of two readings are intervals.
  virtual std::int64_t MonotonicMs() = 0;
  // Sleeps for ms milliseconds, or until one of watched (-1: none) hangs up
  // or reports an error; input arriving on them does not end the sleep.
  // False when it was cut short (a hang-up, or an ending signal).
  // firstHadInput: whether input arrived on watched[0] meanwhile (the sleep
  // goes on all the same); the form without it does not ask.
  virtual bool Sleep(int ms, std::span<const int> watched, bool& firstHadInput) = 0;
  bool Sleep(int ms, std::span<const int> watched) {
    bool firstHadInput = false;
    return Sleep(ms, watched, firstHadInput);
  }
  // Blocks until one of fds is readable (or hung up) or timeoutMs passes.
  // inputReady: input is waiting already where fds do not show it (a key in
  // the local keyboard's queue), so the wait ends at once. False when the
  // wait ran out with nothing on fds (nor a signal): a reader need not look
  // at them; true when it may find input or a hang-up there.
  virtual bool WaitInput(int timeoutMs, std::span<const int> fds, bool inputReady) = 0;
};

// The local date of a moment given in seconds since 1970 (UTC): the system
// clock's date. 64 bits, so that dates past 2038 come out right wherever
// the platform's time_t has 64 bits (on 32-bit hosts too).
CalendarDate LocalDate(std::int64_t secondsSince1970);

// The clock in use: the system clock unless a test installed another.
Clock& TheClock();
// Installs a clock; nullptr puts the system clock back.
void UseClock(Clock* clock);
