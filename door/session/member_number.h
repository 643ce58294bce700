// Numbers from configuration lines, switches and drop files go into record
// members of several widths; the BBS set-ups written for the door expect a
// number too large for its member to be cut, not refused.
#pragma once

#include <string_view>

#include "platform/parse_number.h"

// A number read from text by the door's rule (0 when the text is not
// entirely a number), cut to the width of the member it goes to.
template <typename T>
T NumberAs(std::string_view text) {
  return static_cast<T>(NumberOrZero(text));
}
