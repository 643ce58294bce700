#include "platform/local_line_input.h"

#include <cstdint>
#include <string_view>

#include "platform/local_console.h"
#include "platform/local_keyboard.h"
#include "platform/waiting.h"

namespace {

constexpr std::uint8_t backspaceCode = 8;
constexpr std::uint8_t deleteCode = 127;

}  // namespace

std::string LocalReadLine(int maxLength) {
  std::string line;
  for (;;) {
    const std::uint8_t code = LocalNextCode();
    if (code == '\r' || code == '\n') break;
    if (code == extendedKeyCode) {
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
