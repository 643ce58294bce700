// The ending signals (SIGHUP and the termination signals) held back outside
// the door's waits. Once start-up holds them, a signal that arrives while the
// door draws or reckons stays pending, and the next wait lets it in through
// its own mask (ppoll), so it ends that wait at once and no wait needs a
// system call of its own to guard against the race. Before they are held
// (tests, the quiet commands), PollLettingEndingsIn blocks them for the
// check and the wait alone, as every wait did before.
#pragma once

#include <poll.h>

#include <cstddef>

// Blocks the ending signals for the rest of the program; the waits let them
// in. Called once, at start-up, after the signal handling is installed.
void HoldEndingSignals();
bool EndingSignalsHeld();

// Lets in an ending signal that is pending now (its flag is then set), for
// the shutdown, which names the ending by the flags: a hang-up or a
// termination received after the last wait still counts.
void LetPendingEndingsIn();

// poll on fds for up to timeoutMs (0: a look; negative: no time-out) with the
// ending signals let in for the wait alone. An ending signalled before the
// wait (pending, or its flag set already) returns at once with -1, as does
// one received during it. Returns what ppoll returned.
int PollLettingEndingsIn(pollfd* fds, std::size_t count, int timeoutMs);

// For a wait that is not a poll (a lock's fcntl wait): the ending signals
// are let in for as long as this lives, so that one ends the wait.
class EndingsLetIn {
 public:
  EndingsLetIn();
  ~EndingsLetIn();
  EndingsLetIn(const EndingsLetIn&) = delete;
  EndingsLetIn& operator=(const EndingsLetIn&) = delete;

 private:
  bool unblocked_ = false;
};
