// ScriptedKeyboardTest: a test of the waits and the keyboard with no
// terminal, keys fed from a script at fake times: the keyboard queue empty
// and counted as present, the program end reset, a fake clock installed.
#pragma once

#include <gtest/gtest.h>

#include "platform/fake_clock.h"
#include "platform/local_keyboard.h"
#include "platform/program_end.h"

class ScriptedKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LocalKeyboardClear();
    ResetProgramEnd();
    LocalKeyboardScripted(true);
    UseClock(&clock);
  }
  void TearDown() override {
    UseClock(nullptr);
    LocalKeyboardClear();
    LocalKeyboardScripted(false);
    ResetProgramEnd();
  }

  FakeClock clock;
};
