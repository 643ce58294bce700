// DoorFixture: a fresh door for each test. The session record and its end
// reason, the local console and keyboard, the key decoder and the program
// end are reset; a fake clock is installed; the caller's line is a
// LoopbackLine (the session remote unless the test sets localMode), reached
// through a fresh door's sink `out`, which the waits draw on too;
// EndProgram throws ProgramEnded; error lines reach no system log unless the
// test catches them.
// Header-only, so that each layer's tests link only what they use.
#pragma once

#include <gtest/gtest.h>

#include "door/record/door_log.h"
#include "door/record/door_session.h"
#include "door/terminal/door_sink.h"
#include "door/terminal/key_input.h"
#include "door/terminal/wait_sink.h"
#include "platform/clock.h"
#include "platform/fake_clock.h"
#include "platform/local_console.h"
#include "platform/local_keyboard.h"
#include "platform/program_end.h"
#include "platform/system_log.h"
#include "serial/loopback_line.h"
#include "serial/serial_port.h"
#include "tests/support/program_end_hook.h"
#include "tests/support/system_log_socket.h"
#include "tests/support/vterm_screen.h"

class DoorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramEnd();
    ThrowOnProgramEnd();
    ResetDoorSession();
    NoteEndReason("");
    ConsoleReset();
    ConsoleSetWindow(1, 1, 80, 24);
    LocalKeyboardClear();
    LocalKeyboardScripted(true);
    ResetKeyInput();
    UseClock(&clock);
    SelectBackEnd(&line);
    // A fresh sink too when a test starts afresh inside a table of cases.
    out = DoorSink();
    SetWaitSink(&out);
    doorSession.localMode = false;
    SetSystemLogPathForTests(mutedSystemLog);
  }
  void TearDown() override {
    SetSystemLogPathForTests("");
    SetWaitSink(nullptr);
    SelectBackEnd(nullptr);
    UseClock(nullptr);
    ResetProgramEnd();
  }

  // Everything sent to the caller so far, fed to a caller screen.
  void FeedCaller(CallerScreen& screen) { screen.Feed(line.TakeSent()); }

  FakeClock clock;
  LoopbackLine line;
  DoorSink out;
};
