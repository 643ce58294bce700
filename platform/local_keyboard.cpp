/*
 * Holds one first-in, first-out queue and two independent flags for the whole process; feeding or
 * clearing codes leaves the flags alone.
 */
#include "platform/local_keyboard.h"

#include <deque>

namespace {

std::deque<std::uint8_t> queuedCodes;
bool terminalAttached = false;
bool keyboardScripted = false;

}  // namespace

bool LocalCodeQueued() {
  return !queuedCodes.empty();
}

std::uint8_t LocalTakeCode() {
  // An extended key also starts with 0, so only LocalCodeQueued, asked first, tells it from an
  // empty queue.
  if (queuedCodes.empty()) return 0;
  const std::uint8_t code = queuedCodes.front();
  queuedCodes.pop_front();
  return code;
}

void LocalKeyboardFeed(std::string_view codes) {
  for (char c : codes) queuedCodes.push_back(static_cast<std::uint8_t>(c));
}

void LocalKeyboardClear() {
  queuedCodes.clear();
}

bool LocalKeyboardPresent() {
  return keyboardScripted || terminalAttached;
}

void LocalKeyboardAttached(bool attached) {
  terminalAttached = attached;
}

void LocalKeyboardScripted(bool scripted) {
  keyboardScripted = scripted;
}
