// A door for the round's tests: a remote session on the loopback line with
// the fake clock at noon, the caller in since noon with two hours to go, and
// a freshly set-up round at an 80 ms frame with a fresh scene to draw it on.
#pragma once

#include <cstdint>
#include <string>

#include "game/round/actors.h"
#include "game/round/random.h"
#include "game/round/round_loop.h"
#include "game/round/round_rules.h"
#include "game/round/round_state.h"
#include "game/round/scene.h"
#include "platform/local_console.h"
#include "tests/support/door_fixture.h"
#include "tests/support/screen_cells.h"

// A bug that stays where it is put for the length of a test (its next step
// is 1000 frames away); bobbing is measured from its row, and it flies left.
inline void PlaceBug(Round& round, int slot, int kind, int x, int y) {
  BugState& bug = round.bugs[slot];
  bug = BugState{};
  bug.active = true;
  bug.kind = static_cast<std::int16_t>(kind);
  bug.x = static_cast<std::int16_t>(x);
  bug.y = static_cast<std::int16_t>(y);
  bug.baseRow = static_cast<std::int16_t>(y);
  bug.dx = -1;
  bug.stepTimer = 1000;
}

class RoundFixture : public DoorFixture {
 protected:
  void SetUp() override {
    DoorFixture::SetUp();
    DoorSession session;
    session.entryMs = clock.MonotonicMs();
    session.minutesLeft = 120;
    UseSession(session);
    round = Round{};
    round.clock.frameDelayMs = 80;
    SeedRandom(round.random, 5);
    InitRoundState(round);
    round.frameCount = 0;
    scene = Scene{};
  }

  // A round set up afresh (the generator left as it is), on a new scene.
  void NewRound() {
    InitRoundState(round);
    scene = Scene{};
  }

  // The glyph and the colours of the local console's cell at column x, row y.
  static int Glyph(int x, int y) { return ConsoleGlyphAt(x, y); }
  static int Fore(int x, int y) { return ConsoleForeAt(x, y); }
  static int Back(int x, int y) { return ConsoleBackAt(x, y); }

  // The bytes sent to the caller since the last call; the caller's screen
  // sees them too.
  std::string Sent() {
    std::string bytes = line.TakeSent();
    callerScreen.Feed(bytes);
    return bytes;
  }

  // Everything sent so far, read back by the caller's terminal, agrees with
  // the local console.
  ::testing::AssertionResult ScreensAgree() {
    Sent();
    return callerScreen.AgreesWithLocalConsole();
  }

  Round round;
  Scene scene;
  // The scores as the round loop keeps them after every frame.
  RoundResult standing;
  CallerScreen callerScreen;
};
