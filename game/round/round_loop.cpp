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

namespace {

// The most of the caller's bytes one frame reads: far more than anyone types
// in a frame, and little enough that a flood of keys never stretches a frame
// (the rest of a flood is dropped).
constexpr int frameInputBytes = 64;

[[noreturn]] void EndOnIdle(OutputSink& out, const DoorSession& session) {
  // The ending is decided first, so that its farewell to a line that does
  // not drain is not waited for.
  DecideEnd(EndReason::idleTimeOut);
  ClearPlainScreen(out);
  SetColours(out, colour::lightRed, colour::black);
  WriteLine(out, "*** Idle timeout. ***");
  // The caller goes back to the BBS with a visible cursor.
  ShowCursor(out);
  if (!session.localMode) DoorPause(2000);
  EndSession(EndReason::idleTimeOut);
}

// A key of the caller's in the round; true when it is Q.
bool ActOnKey(Round& round, std::uint8_t key) {
  if (key == keyCode::right || key == keyCode::left) {
    // Either arrow: the frog always jumps to the other pad.
    StartJump(round, callerFrog);
    return false;
  }
  switch (UpperCased(static_cast<char>(key))) {
    case 'A':
    case 'D':
      StartJump(round, callerFrog);
      return false;
    case ' ':
      SnapTongue(round, callerFrog);
      return false;
    case 'Q':
      return true;
    default:
      return false;
  }
}

}  // namespace

void HideCursor(OutputSink& out) {
  if (Session().localMode) {
    HideLocalCursor();
  } else {
    SendRaw(out, "\x1b[?25l");
  }
}

void ShowCursor(OutputSink& out) {
  if (Session().localMode) {
    RestoreLocalCursor();
  } else {
    SendRaw(out, "\x1b[?25h");
  }
}

void BeginRound(Round& round) {
  SeedRandom(round.random, static_cast<std::uint32_t>(ClockMs()));
  round.frameCount = 0;
  InitRoundState(round);
}

bool ReadRoundKeys(OutputSink& out, KeyLoop& keys, const DoorSession& session, Round& round,
                   std::int16_t& lastKeyMinute) {
  if (MinutesUsed(session) - lastKeyMinute >= idleMinutes) EndOnIdle(out, session);
  // Every key waiting now is taken in this frame, so none is lost, up to the
  // frame's bound; a key cut by the bound is no key. The keys after a Q are
  // still acted on.
  bool quit = false;
  LimitCallerInput(keys, frameInputBytes);
  while (KeyWaiting(keys, session)) {
    lastKeyMinute = MinutesUsed(session);
    if (ActOnKey(round, ReadKey(out, keys, session))) quit = true;
  }
  EndCallerInputLimit(keys, session);
  return quit;
}

void ShowTimeUp(OutputSink& out, KeyLoop& keys, const DoorSession& session,
                const RoundResult& result) {
  const std::int32_t you = result.callerScore;
  const std::int32_t cpu = result.cpuScore;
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
  SetBackground(out, colour::black);
  SetForeground(out, colour::yellow);
  MoveCursor(out, column, 23);
  WriteText(out, message);
  WaitForEnter(out, keys, session);
}

RoundResult RunRound(OutputSink& out, KeyLoop& keys, const DoorSession& session,
                     std::int16_t frameDelayMs, RoundResult& standing) {
  Round round;
  round.clock.frameDelayMs = frameDelayMs;
  return RunRound(out, keys, session, round, standing);
}

RoundResult RunRound(OutputSink& out, KeyLoop& keys, const DoorSession& session, Round& round,
                     RoundResult& standing) {
  HideCursor(out);
  BeginRound(round);
  standing = ResultOf(round);
  std::int16_t lastKeyMinute = MinutesUsed(session);
  Scene scene;
  DrawRoundScreen(out, scene, round);
  std::int64_t lastFrameMs = TheClock().MonotonicMs();
  bool roundOver = false;
  while (!roundOver) {
    // Q leaves at once: nothing more is updated or drawn.
    if (ReadRoundKeys(out, keys, session, round, lastKeyMinute)) break;
    UpdateWorld(round);
    standing = ResultOf(round);
    RedrawSceneOnSkyChange(out, scene, round.clock);
    DrawBugs(out, scene, round);
    DrawFrogs(out, scene, round);
    DrawHud(out, scene, round);
    if (round.clock.timeUp) {
      ShowTimeUp(out, keys, session, ResultOf(round));
      roundOver = true;
    }
    // A status-line refresh inside a key read shows the local cursor again.
    HideCursor(out);
    ++round.frameCount;
    lastFrameMs = WaitNextFrame(lastFrameMs, round.clock.frameDelayMs);
  }
  ShowCursor(out);
  return ResultOf(round);
}
