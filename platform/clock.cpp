#include "platform/clock.h"

#include <poll.h>
#include <sys/time.h>

#include <ctime>
#include <vector>

#include "platform/ending_mask.h"
#include "platform/program_end.h"

namespace {

std::int64_t SystemMonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// poll with the ending signals let in for the wait alone (ending_mask.h).
// False when an ending was signalled (before or during the wait).
bool PollUnlessEnding(std::vector<pollfd>& polled, int timeoutMs) {
  PollLettingEndingsIn(polled.data(), polled.size(), timeoutMs);
  return !EndingSignalled();
}

std::vector<pollfd> Polled(std::span<const int> fds, short events) {
  std::vector<pollfd> polled;
  polled.reserve(fds.size());
  for (int fd : fds) {
    if (fd >= 0) polled.push_back(pollfd{fd, events, 0});
  }
  return polled;
}

// The operating system's clock in local time.
class SystemClock : public Clock {
 public:
  TimeOfDay Now() override {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec,
                     static_cast<int>(now.tv_nsec / 10'000'000)};
  }

  CalendarDate Today() override { return LocalDate(std::time(nullptr)); }

  std::int64_t MonotonicMs() override { return SystemMonotonicMs(); }

  bool Sleep(int ms, std::span<const int> watched, bool& firstHadInput) override {
    // Hang-ups and errors are asked for (POLLRDHUP: a socket closed at the
    // far end), and input on the first descriptor until it comes once: it is
    // noted, and no longer asked for, so that input leaves the sleep alone.
    std::vector<pollfd> polled = Polled(watched, POLLRDHUP);
    firstHadInput = false;
    const bool askInput = !watched.empty() && watched[0] >= 0;
    if (askInput) polled[0].events |= POLLIN;
    const std::int64_t deadline = SystemMonotonicMs() + ms;
    for (std::int64_t left = ms; left > 0; left = deadline - SystemMonotonicMs()) {
      for (pollfd& p : polled) p.revents = 0;
      if (!PollUnlessEnding(polled, static_cast<int>(left))) return false;
      for (std::size_t i = 0; i < polled.size(); ++i) {
        short events = polled[i].revents;
        if (askInput && i == 0 && (events & POLLIN) != 0) {
          firstHadInput = true;
          polled[0].events = POLLRDHUP;
          events = static_cast<short>(events & ~POLLIN);
        }
        if (events != 0) return false;  // a watched descriptor hung up
      }
    }
    return true;
  }

  bool WaitInput(int timeoutMs, std::span<const int> fds, bool inputReady) override {
    std::vector<pollfd> polled = Polled(fds, POLLIN);
    // Readiness, a hang-up and a signal all end the wait; the caller looks
    // at what happened.
    const int result = PollLettingEndingsIn(polled.data(), polled.size(),
                                            inputReady || timeoutMs < 0 ? 0 : timeoutMs);
    return result != 0 || inputReady;
  }
};

SystemClock systemClock;
Clock* clockInUse = &systemClock;

}  // namespace

CalendarDate LocalDate(std::int64_t secondsSince1970) {
  const auto moment = static_cast<std::time_t>(secondsSince1970);
  std::tm local{};
  // A moment that this platform's time_t cannot hold gives 1970, never a
  // date wrapped round to 1901.
  if (moment != secondsSince1970 || localtime_r(&moment, &local) == nullptr) return CalendarDate{};
  return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

Clock& TheClock() {
  return *clockInUse;
}

void UseClock(Clock* clock) {
  clockInUse = clock != nullptr ? clock : &systemClock;
}
