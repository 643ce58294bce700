#include "platform/fake_clock.h"

namespace {

constexpr std::int64_t msPerDay = 24LL * 60 * 60 * 1000;

std::int64_t MsOfDay(TimeOfDay time) {
  return ((static_cast<std::int64_t>(time.hour) * 60 + time.minute) * 60 + time.second) * 1000 +
         time.hundredths * 10;
}

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  static constexpr int monthLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  return monthLengths[month - 1];
}

CalendarDate NextDay(CalendarDate date) {
  if (++date.day > DaysInMonth(date.year, date.month)) {
    date.day = 1;
    if (++date.month > 12) {
      date.month = 1;
      ++date.year;
    }
  }
  return date;
}

}  // namespace

FakeClock::FakeClock(TimeOfDay start, CalendarDate date)
    : startMsOfDay_(MsOfDay(start)), date_(date) {}

TimeOfDay FakeClock::Now() {
  const std::int64_t ms = (startMsOfDay_ + elapsedMs_) % msPerDay;
  TimeOfDay time;
  time.hour = static_cast<int>(ms / 3'600'000);
  time.minute = static_cast<int>(ms / 60'000 % 60);
  time.second = static_cast<int>(ms / 1000 % 60);
  time.hundredths = static_cast<int>(ms % 1000 / 10);
  return time;
}

CalendarDate FakeClock::Today() {
  CalendarDate date = date_;
  for (std::int64_t days = (startMsOfDay_ + elapsedMs_) / msPerDay; days > 0; --days) {
    date = NextDay(date);
  }
  return date;
}

bool FakeClock::Sleep(int ms, std::span<const int>, bool& firstHadInput) {
  Advance(ms);
  // Test lines are looked at after every wait (what came is fed by events).
  firstHadInput = true;
  return true;
}

bool FakeClock::WaitInput(int timeoutMs, std::span<const int>, bool inputReady) {
  // Input already waiting ends the wait at once, as readiness would.
  if (inputReady) return true;
  const std::int64_t target = elapsedMs_ + (timeoutMs > 0 ? timeoutMs : 0);
  if (!events_.empty() && events_.begin()->first < target) {
    Advance(events_.begin()->first > elapsedMs_ ? events_.begin()->first - elapsedMs_ : 0);
  } else {
    Advance(target - elapsedMs_);
  }
  // Test lines are looked at after every wait (what came is fed by events).
  return true;
}

void FakeClock::Advance(std::int64_t ms) {
  const std::int64_t target = elapsedMs_ + (ms > 0 ? ms : 0);
  // Events run in time order, each with fake time standing at its moment, so
  // an event that schedules another one inside the step is run as well. An
  // event that sleeps itself may carry time past the target; time never goes
  // back.
  while (!events_.empty() && events_.begin()->first <= target) {
    if (events_.begin()->first > elapsedMs_) elapsedMs_ = events_.begin()->first;
    RunDue();
  }
  if (elapsedMs_ < target) elapsedMs_ = target;
}

void FakeClock::At(std::int64_t ms, std::function<void()> action) {
  // An event at or before the present runs at the next sleep or wait.
  events_.emplace(ms, std::move(action));
}

void FakeClock::SetTimeOfDay(TimeOfDay time) {
  // The date stays today's and the elapsed time is kept, so scheduled events
  // stay where they were on the fake timeline; only the time of day jumps.
  date_ = Today();
  startMsOfDay_ = MsOfDay(time) - elapsedMs_;
}

void FakeClock::RunDue() {
  while (!events_.empty() && events_.begin()->first <= elapsedMs_) {
    auto action = std::move(events_.begin()->second);
    events_.erase(events_.begin());
    action();
  }
}
