// TerminalFixture: a door session for the terminal layer's tests, on top of
// DoorFixture: a caller (JOHN DOE, 30 minutes) who entered at the fake
// clock's start, 12:00:00, on node 1 of "The Fen v1.0", plus helpers for
// local function keys and for reading the local screen.
#pragma once

#include <string>

#include "door/record/door_session.h"
#include "platform/local_console.h"
#include "platform/local_keyboard.h"
#include "tests/support/door_fixture.h"
#include "tests/support/screen_cells.h"

// The two codes of a local extended key (0, then the scan code).
inline std::string ExtendedKey(int scan) {
  std::string codes(1, static_cast<char>(extendedKeyCode));
  codes += static_cast<char>(scan);
  return codes;
}
// F1..F10 on the local keyboard.
inline std::string FunctionKey(int n) {
  return ExtendedKey(scanCode::f1 + n - 1);
}

class TerminalFixture : public DoorFixture {
 protected:
  void SetUp() override {
    DoorFixture::SetUp();
    UseSession(CallerSession());
  }
  // JOHN DOE's session, as the fixture starts it.
  DoorSession CallerSession() {
    DoorSession session;
    session.programName = "The Fen v1.0";
    session.callerFirstName = "JOHN";
    session.callerLastName = "DOE";
    session.nodeNumber = 1;
    session.minutesLeft = 30;
    session.entryMs = clock.MonotonicMs();
    return session;
  }

  // Starts the test afresh inside a table of cases: a new clock, line and
  // session.
  void Restart() {
    TearDown();
    clock = FakeClock();
    line = LoopbackLine();
    SetUp();
  }

  // The glyphs of row y from column x on, n of them.
  static std::string RowPart(int y, int x, int n) { return ConsoleTextAt(x, y, n); }
  static std::uint8_t AttributeAt(int x, int y) { return ConsoleAttributeAt(x, y); }
};
