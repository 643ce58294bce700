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

void Pause(int ms) {
  PresenterRepaint();
  TheClock().Sleep(ms);
  EndIfTerminationRequested();
}
