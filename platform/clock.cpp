#include "platform/clock.h"

#include <poll.h>
#include <sys/time.h>

#include <cerrno>
#include <ctime>
#include <vector>

#include "platform/program_end.h"

namespace {

// The operating system's clock in local time. Sleeps resume after a signal
// unless the signal asked the program to end, so that the end is not held up.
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

  CalendarDate Today() override {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
  }

  void Sleep(int ms) override {
    if (ms <= 0) return;
    timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1'000'000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
      if (TerminationRequested()) return;
    }
  }

  void WaitInput(int timeoutMs, std::span<const int> fds) override {
    std::vector<pollfd> polled;
    polled.reserve(fds.size());
    for (int fd : fds) {
      if (fd >= 0) polled.push_back(pollfd{fd, POLLIN, 0});
    }
    // Readiness, a hang-up and a signal all end the wait; the caller looks
    // at what happened.
    poll(polled.data(), polled.size(), timeoutMs < 0 ? 0 : timeoutMs);
  }
};

SystemClock systemClock;
Clock* clockInUse = &systemClock;

}  // namespace

Clock& TheClock() {
  return *clockInUse;
}

void UseClock(Clock* clock) {
  clockInUse = clock != nullptr ? clock : &systemClock;
}
