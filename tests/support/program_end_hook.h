// Tests run code that ends the program. This hook makes EndProgram throw
// ProgramEnded{code} after the shutdown routines instead of exiting, so a
// test can check the exit code and what was shown on the way out.
#pragma once

#include <gtest/gtest.h>

#include "platform/program_end.h"

// Installs the throwing hook.
void ThrowOnProgramEnd();

// Runs code that must end the program (with the throwing hook installed);
// returns its exit code, or -1 and a test failure when it did not end.
template <typename F>
int ExitCodeOf(F&& f) {
  try {
    f();
  } catch (const ProgramEnded& ended) {
    return ended.code;
  }
  ADD_FAILURE() << "the program did not end";
  return -1;
}
