#include "platform/ending_mask.h"

#include <pthread.h>
#include <signal.h>

#include <ctime>

#include "platform/program_end.h"

namespace {

bool held = false;
// The mask a wait runs under once the endings are held: the program's own
// with the ending signals let in.
sigset_t waitMask;

sigset_t Endings() {
  sigset_t endings;
  sigemptyset(&endings);
  for (const int signalNumber : EndingSignals()) sigaddset(&endings, signalNumber);
  return endings;
}

timespec Timeout(int timeoutMs) {
  return timespec{timeoutMs / 1000, static_cast<long>(timeoutMs % 1000) * 1'000'000L};
}

}  // namespace

void HoldEndingSignals() {
  if (held) return;
  const sigset_t endings = Endings();
  sigset_t previous;
  if (pthread_sigmask(SIG_BLOCK, &endings, &previous) != 0) return;
  waitMask = previous;
  for (const int signalNumber : EndingSignals()) sigdelset(&waitMask, signalNumber);
  held = true;
}

bool EndingSignalsHeld() {
  return held;
}

void LetPendingEndingsIn() {
  if (!held) return;
  sigset_t pending;
  if (sigpending(&pending) != 0) return;
  bool any = false;
  for (const int signalNumber : EndingSignals())
    any = any || sigismember(&pending, signalNumber) == 1;
  if (!any) return;
  const sigset_t endings = Endings();
  pthread_sigmask(SIG_UNBLOCK, &endings, nullptr);
  pthread_sigmask(SIG_BLOCK, &endings, nullptr);
}

int PollLettingEndingsIn(pollfd* fds, std::size_t count, int timeoutMs) {
  const timespec timeout = Timeout(timeoutMs < 0 ? 0 : timeoutMs);
  const timespec* bound = timeoutMs < 0 ? nullptr : &timeout;
  if (held) {
    // A flag set by a signal let in earlier; a signal pending now is
    // delivered as the wait begins, and ends it.
    if (EndingSignalled()) return -1;
    const int result = ppoll(fds, count, bound, &waitMask);
    return EndingSignalled() ? -1 : result;
  }
  // Not held: blocked for the check and the wait, so that one arriving just
  // before the wait still ends it at once.
  const sigset_t endings = Endings();
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &endings, &previous);
  int result = -1;
  if (!EndingSignalled()) result = ppoll(fds, count, bound, &previous);
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return EndingSignalled() ? -1 : result;
}

EndingsLetIn::EndingsLetIn() {
  if (!held) return;
  const sigset_t endings = Endings();
  unblocked_ = pthread_sigmask(SIG_UNBLOCK, &endings, nullptr) == 0;
}

EndingsLetIn::~EndingsLetIn() {
  if (!unblocked_) return;
  const sigset_t endings = Endings();
  pthread_sigmask(SIG_BLOCK, &endings, nullptr);
}
