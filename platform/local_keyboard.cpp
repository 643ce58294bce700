#include "platform/local_keyboard.h"

#include <deque>

#include "platform/local_console.h"
#include "platform/local_presenter.h"
#include "platform/program_end.h"
#include "platform/waiting.h"

namespace {

std::deque<std::uint8_t> waitingCodes;
bool keyboardScripted = false;

constexpr std::uint8_t backspaceCode = 8;
constexpr std::uint8_t deleteCode = 127;

}  // namespace

bool LocalKeyPressed() {
  if (PresenterActive()) PresenterPollKeys();
  return !waitingCodes.empty();
}

std::uint8_t LocalNextCode() {
  while (!LocalKeyPressed()) {
    if (HangupSignalled() || !LocalKeyboardPresent()) {
      NoteHangup();
      EndProgram(0);
    }
    WaitForInput(1000, -1);
  }
  const std::uint8_t code = waitingCodes.front();
  waitingCodes.pop_front();
  return code;
}

void LocalKeyboardFeed(std::string_view codes) {
  for (char c : codes) waitingCodes.push_back(static_cast<std::uint8_t>(c));
}

void LocalKeyboardClear() {
  waitingCodes.clear();
}

int LocalKeyboardFd() {
  return PresenterInputFd();
}

bool LocalKeyboardPresent() {
  return keyboardScripted || PresenterActive();
}

void LocalKeyboardScripted(bool scripted) {
  keyboardScripted = scripted;
}

std::string LocalReadLine(int maxLength) {
  std::string line;
  for (;;) {
    const std::uint8_t code = LocalNextCode();
    if (code == '\r' || code == '\n') break;
    if (code == 0) {
      // An extended key (arrow, function key): its scan code follows.
      LocalNextCode();
      continue;
    }
    if (code == backspaceCode || code == deleteCode) {
      if (!line.empty()) {
        line.pop_back();
        ConsoleWrite("\b \b");
      }
      continue;
    }
    // Other control keys (ESC, Tab, Ctrl letters) are not part of a line.
    if (code < ' ') continue;
    if (static_cast<int>(line.size()) >= maxLength) continue;
    line.push_back(static_cast<char>(code));
    ConsoleWrite(std::string_view(&line.back(), 1));
  }
  ConsoleLineBreak();
  return line;
}
