// Numbers from configuration lines, switches and drop files go into record
// members of several widths. An identifier or a code (a port, a node, a
// graphics code, an address) is cut to its member's width, as the BBS
// set-ups written for the door expect of a number too large for its member.
// A count (minutes, seconds, a speed, a security level) is clamped instead:
// more than the member keeps is the most it keeps, never a wrapped value of
// the other sign (99999 minutes are the most minutes, not 34463 or fewer
// than none).
#pragma once

#include <string_view>

#include "platform/clamped.h"
#include "platform/parse_number.h"

// A number read from text by the door's rule (0 when the text is not
// entirely a number), cut to the width of the member it goes to.
template <typename T>
T NumberAs(std::string_view text) {
  return static_cast<T>(NumberOrZero(text));
}

// A count read from text by the door's rule (0 when the text is not
// entirely a number), clamped to the range of the member it goes to.
template <typename T>
T CountAs(std::string_view text) {
  return ClampedTo<T>(ParseNumberSaturated(text).value_or(0));
}
