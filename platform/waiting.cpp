#include "platform/waiting.h"

#include <array>

#include "platform/clock.h"
#include "platform/local_keyboard.h"
#include "platform/local_presenter.h"
#include "platform/program_end.h"

void WaitForInput(int timeoutMs, int lineFd) {
  PresenterRepaint();
  EndIfTerminationRequested();
  const std::array<int, 2> fds{lineFd, LocalKeyboardFd()};
  TheClock().WaitInput(timeoutMs, fds);
  EndIfTerminationRequested();
}

bool Pause(int ms, int lineFd) {
  PresenterRepaint();
  EndIfTerminationRequested();
  const std::array<int, 2> watched{lineFd, LocalKeyboardFd()};
  const bool slept = TheClock().Sleep(ms, watched);
  // Takes in what the keyboard has, which also notes a terminal gone.
  LocalKeyPressed();
  EndIfTerminationRequested();
  return !slept || HangupSignalled();
}
