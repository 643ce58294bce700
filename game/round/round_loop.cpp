#include "game/round/round_loop.h"

#include <string>

#include "door/record/door_log.h"
#include "door/record/door_session.h"
#include "door/terminal/guards.h"
#include "door/terminal/key_input.h"
#include "door/terminal/local_cursor.h"
#include "door/terminal/multitasker.h"
#include "door/terminal/output.h"
#include "game/round/actors.h"
#include "game/round/random.h"
#include "game/round/round_rules.h"
#include "game/round/round_state.h"
#include "game/round/scene.h"
#include "game/screen/enter_prompt.h"
#include "game/screen/plain_screen.h"
#include "game/screen/text_format.h"
#include "platform/centred_column.h"
#include "platform/clock.h"
#include "platform/colours.h"
#include "platform/program_end.h"
#include "platform/text_case.h"

bool roundOver = false;
std::int16_t lastKeyMinute = 0;

namespace {

// The most of the caller's bytes one frame reads: far more than anyone types
// in a frame, and little enough that a flood of keys never stretches a frame
// (the rest of a flood is dropped).
constexpr int frameInputBytes = 64;

[[noreturn]] void EndOnIdle() {
  // The ending is decided first, so that its farewell to a line that does
  // not drain is not waited for.
  NoteEndReason("idle time-out");
  ClearPlainScreen();
  SetColours(colour::lightRed, colour::black);
  WriteLine("*** Idle timeout. ***");
  // The caller goes back to the BBS with a visible cursor.
  ShowCursor();
  if (!doorSession.localMode) DoorPause(2000);
  EndProgram(0);
}

void ActOnKey(std::uint8_t key) {
  if (key == keyCode::right || key == keyCode::left) {
    // Either arrow: the frog always jumps to the other pad.
    StartJump(1);
    return;
  }
  switch (UpperCased(static_cast<char>(key))) {
    case 'A':
    case 'D':
      StartJump(1);
      break;
    case ' ':
      SnapTongue(1);
      break;
    case 'Q':
      roundOver = true;
      break;
    default:
      break;
  }
}

}  // namespace

void HideCursor() {
  if (doorSession.localMode) {
    HideLocalCursor();
  } else {
    SendRaw("\x1b[?25l");
  }
}

void ShowCursor() {
  if (doorSession.localMode) {
    RestoreLocalCursor();
  } else {
    SendRaw("\x1b[?25h");
  }
}

void BeginRound() {
  SeedRandom(static_cast<std::uint32_t>(ClockMs()));
  roundOver = false;
  frameCount = 0;
  lastKeyMinute = MinutesUsed();
  InitRoundState();
  ForgetHud();
}

void ReadRoundKeys() {
  if (MinutesUsed() - lastKeyMinute >= idleMinutes) EndOnIdle();
  // Every key waiting now is taken in this frame, so none is lost, up to the
  // frame's bound; a key cut by the bound is no key.
  LimitCallerInput(frameInputBytes);
  while (KeyWaiting()) {
    lastKeyMinute = MinutesUsed();
    ActOnKey(ReadKey());
  }
  EndCallerInputLimit();
}

void ShowTimeUp() {
  const std::int32_t you = frogs[1].score;
  const std::int32_t cpu = frogs[2].score;
  // The winner's score comes first.
  std::string message = "*** Time's up!  ";
  if (you > cpu) {
    message += "YOU WIN  " + NumberText(you) + " to " + NumberText(cpu);
  } else if (cpu > you) {
    message += "CPU WINS  " + NumberText(cpu) + " to " + NumberText(you);
  } else {
    message += "TIE GAME  " + NumberText(you) + " to " + NumberText(cpu);
  }
  message += "  -  Press ENTER ***";
  int column = CentredColumn(static_cast<int>(message.size()), OddWidth::leanLeft);
  if (column < 1) column = 1;
  SetBackground(colour::black);
  SetForeground(colour::yellow);
  MoveCursor(column, 23);
  WriteText(message);
  WaitForEnter();
}

void RunRound() {
  HideCursor();
  BeginRound();
  DrawRoundScreen();
  lastFrameMs = TheClock().MonotonicMs();
  while (!roundOver) {
    ReadRoundKeys();
    // Q leaves at once: nothing more is updated or drawn.
    if (roundOver) break;
    UpdateWorld();
    RedrawSceneOnSkyChange();
    DrawBugs();
    DrawFrogs();
    DrawHud();
    if (roundState.timeUp) {
      ShowTimeUp();
      roundOver = true;
    }
    // A status-line refresh inside a key read shows the local cursor again.
    HideCursor();
    ++frameCount;
    WaitNextFrame();
  }
  ShowCursor();
}
