// DoorFixture: a fresh door for each test. The session is a fresh value (a
// remote one: the caller's line is a LoopbackLine, reached through a fresh
// door's sink `out`, which tests hand to the key loop and the guards), a
// fresh key loop `keys`, which tests hand to every key read with the
// session, and the local console and keyboard and the ending under way are
// reset; a fake clock is installed; a session's end is a thrown SessionEnd,
// which session_end_catch.h catches; error lines
// reach no system log unless the test catches them. A test builds the
// session it needs as a value and makes it the door's with UseSession.
// Header-only, so that each layer's tests link only what they use.
#pragma once

#include <gtest/gtest.h>

#include "door/record/door_log.h"
#include "door/record/door_session.h"
#include "door/terminal/door_sink.h"
#include "door/terminal/key_input.h"
#include "platform/clock.h"
#include "platform/fake_clock.h"
#include "platform/local_console.h"
#include "platform/local_keyboard.h"
#include "platform/program_end.h"
#include "platform/system_log.h"
#include "serial/loopback_line.h"
#include "serial/serial_port.h"
#include "tests/support/session_end_catch.h"
#include "tests/support/system_log_socket.h"
#include "tests/support/vterm_screen.h"

class DoorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramEnd();
    UseSession(DoorSession{});
    ConsoleReset();
    ConsoleSetWindow(1, 1, 80, 24);
    LocalKeyboardClear();
    LocalKeyboardScripted(true);
    keys = KeyLoop{};
    UseClock(&clock);
    SelectBackEnd(&line);
    // A fresh sink too when a test starts afresh inside a table of cases.
    out = DoorSink();
    SetSystemLogPathForTests(mutedSystemLog);
  }
  void TearDown() override {
    SetSystemLogPathForTests("");
    SelectBackEnd(nullptr);
    UseClock(nullptr);
    ResetProgramEnd();
  }

  // The session the door runs in from now on.
  static void UseSession(const DoorSession& session) { WritableSession() = session; }
  // The session as it stands, with change made to a copy of it.
  template <typename Change>
  static void ChangeSession(Change change) {
    DoorSession session = Session();
    change(session);
    UseSession(session);
  }

  // Everything sent to the caller so far, fed to a caller screen.
  void FeedCaller(CallerScreen& screen) { screen.Feed(line.TakeSent()); }

  FakeClock clock;
  LoopbackLine line;
  DoorSink out;
  KeyLoop keys;
};
