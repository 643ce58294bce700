#include "platform/lock_wait.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/ending_mask.h"
#include "platform/program_end.h"

namespace {

// The timer's signal: a real-time one that the door uses for nothing else.
int TickSignal() {
  return SIGRTMIN;
}

void OnTick(int) {}

// The tick's handler, installed once, without SA_RESTART: a tick ends
// fcntl's wait with EINTR instead of being waited through.
bool TickInstalled() {
  static const bool installed = [] {
    struct sigaction action {};
    action.sa_handler = OnTick;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    return sigaction(TickSignal(), &action, nullptr) == 0;
  }();
  return installed;
}

// A timer that sends the tick to this thread every lockWaitTickMs for as
// long as it lives.
class Ticker {
 public:
  Ticker() {
    if (!TickInstalled()) return;
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = TickSignal();
    // (sigev_notify_thread_id, which this C library does not name.)
    event._sigev_un._tid = gettid();
    if (timer_create(CLOCK_MONOTONIC, &event, &timer_) != 0) return;
    itimerspec every{};
    every.it_value.tv_nsec = lockWaitTickMs * 1'000'000L;
    every.it_interval = every.it_value;
    if (timer_settime(timer_, 0, &every, nullptr) != 0) {
      timer_delete(timer_);
      return;
    }
    running_ = true;
  }
  ~Ticker() {
    if (running_) timer_delete(timer_);
  }
  Ticker(const Ticker&) = delete;
  Ticker& operator=(const Ticker&) = delete;
  bool Running() const { return running_; }

 private:
  timer_t timer_{};
  bool running_ = false;
};

long long MonotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// Whether one of watched has hung up or reports an error (input waiting on
// it does not count).
bool AnyHungUp(std::span<const int> watched) {
  std::vector<pollfd> polled;
  for (const int fd : watched) {
    if (fd >= 0) polled.push_back(pollfd{fd, POLLRDHUP, 0});
  }
  if (polled.empty() || poll(polled.data(), polled.size(), 0) <= 0) return false;
  return std::any_of(polled.begin(), polled.end(), [](const pollfd& p) { return p.revents != 0; });
}

bool HeldElsewhere(int error) {
  return error == EAGAIN || error == EACCES;
}

}  // namespace

int WaitForWholeFileLock(int fd, short type, int waitMs, int endingMs,
                         std::span<const int> watched) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;  // to the end of the file, however long it grows
  // Free now? Then no timer is needed.
  if (fcntl(fd, F_SETLK, &lock) == 0) return 0;
  if (!HeldElsewhere(errno) && errno != EINTR) return errno;

  // An ending signal ends the wait: let in while it lasts.
  const EndingsLetIn endingsLetIn;
  const Ticker ticker;
  long long deadline = MonotonicMs() + waitMs;
  bool ending = false;
  bool hungUp = false;
  for (;;) {
    const long long now = MonotonicMs();
    // Is the program ending? Then only a short stretch more. (A descriptor
    // that has hung up stays so: it is not looked at again.)
    hungUp = hungUp || AnyHungUp(watched);
    if (!ending && (hungUp || EndingSignalled() || ProgramEnding())) {
      ending = true;
      deadline = std::min(deadline, now + endingMs);
    }
    if (now >= deadline) return ending ? EINTR : ETIMEDOUT;
    // Without a timer the system's wait could not be interrupted: the lock
    // is tried again after short pauses instead.
    if (fcntl(fd, ticker.Running() ? F_SETLKW : F_SETLK, &lock) == 0) return 0;
    if (errno == EINTR) continue;  // a tick or a signal: look up
    if (!HeldElsewhere(errno)) return errno;
    poll(nullptr, 0, static_cast<int>(std::min<long long>(5, deadline - now)));
  }
}
