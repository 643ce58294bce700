// Tests of a whole session's start-up and end: the code runs, its end is
// caught as the program's entry catches it, and the entry's shutdown
// (FinishSession) runs with it. Header-only; the test links door/session.
#pragma once

#include "door/session/startup.h"
#include "tests/support/session_end_catch.h"

// Runs code that must end the session, then the shutdown; returns the exit
// code the program would end with (-1 and a test failure when it did not end).
template <typename F>
int ShutdownCodeOf(F&& f) {
  const std::optional<SessionEnd> end = EndOf(f);
  return end ? FinishSession(*end) : -1;
}
