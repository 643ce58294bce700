// Tests run code that ends the session: the end is a thrown SessionEnd,
// caught here so that a test can check the end and what was shown on the
// way out.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/program_end.h"
#include "platform/session_end.h"

// Runs code that must end the session; returns its end, or nothing and a
// test failure when it did not end.
template <typename F>
std::optional<SessionEnd> EndOf(F&& f) {
  try {
    f();
  } catch (const SessionEnd& end) {
    return end;
  }
  ADD_FAILURE() << "the session did not end";
  return std::nullopt;
}

// The same, for its exit code (-1 when it did not end).
template <typename F>
int ExitCodeOf(F&& f) {
  const std::optional<SessionEnd> end = EndOf(f);
  return end ? end->exitCode : -1;
}

// The same, as the door log's end line would name it ("session end: quit
// (exit code 0)"), or "no end" and a test failure.
template <typename F>
std::string EndLineOf(F&& f) {
  const std::optional<SessionEnd> end = EndOf(f);
  return end ? SessionEndLine(*end) : "no end";
}
