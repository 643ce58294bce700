#include "platform/waiting.h"

#include <array>

#include "platform/clock.h"
#include "platform/ending_mask.h"
#include "platform/local_keyboard.h"
#include "platform/local_presenter.h"
#include "platform/program_end.h"

bool WaitForInput(int timeoutMs, int lineFd) {
  PresenterRepaint();
  EndIfTerminationRequested();
  // A key queued already is input ready now: the wait only looks.
  const bool keyQueued = LocalKeyPressed();
  const std::array<int, 2> fds{lineFd, PresenterInputFd()};
  const bool ready = TheClock().WaitInput(timeoutMs, fds, keyQueued);
  EndIfTerminationRequested();
  return ready;
}

bool Pause(int ms, int lineFd) {
  bool lineInput = false;
  return Pause(ms, lineFd, lineInput);
}

bool Pause(int ms, int lineFd, bool& lineInput) {
  PresenterRepaint();
  EndIfTerminationRequested();
  const std::array<int, 2> watched{lineFd, PresenterInputFd()};
  const bool slept = TheClock().Sleep(ms, watched, lineInput);
  // Takes in what the terminal has, which also notes a terminal gone.
  PresenterPollKeys();
  EndIfTerminationRequested();
  return !slept || HangupSignalled();
}

void PassWaitPoint() {
  PresenterRepaint();
  // No wait lets an ending signal in here: one pending is taken in.
  LetPendingEndingsIn();
  EndIfTerminationRequested();
}

bool LocalKeyPressed() {
  PresenterPollKeys();
  return LocalCodeQueued();
}

std::uint8_t LocalNextCode() {
  while (!LocalKeyPressed()) {
    if (HangupSignalled() || !LocalKeyboardPresent()) {
      NoteHangup();
      EndOnHangup();
    }
    WaitForInput(1000, -1);
  }
  return LocalTakeCode();
}
