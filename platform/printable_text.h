// Text from outside the door (a drop file, DEZADU.DAT, LEAGUE.DAT, a packet)
// as the door shows it. A byte below 0x20 or 0x7F is a control code to the
// caller's terminal (ESC starts a sequence that may clear the screen, set the
// window title or reset the terminal), so such text is data, never control:
// each of those bytes is drawn as "?". Bytes 0x80..0xFF are CP437 letters and
// box pieces and stay as they are.
#pragma once

#include <string>
#include <string_view>

#include "platform/bounded_string.h"

// Whether c shows as a character on every terminal: 0x20..0x7E and 0x80..0xFF.
bool IsPrintableByte(char c);
// text with every byte that is not printable turned into "?".
std::string PrintableText(std::string_view text);

template <std::size_t N>
BoundedString<N> PrintableText(const BoundedString<N>& text) {
  return BoundedString<N>(PrintableText(text.View()));
}
