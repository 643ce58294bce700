// Letter case as the door compares and stores names and keywords: only the
// ASCII letters a..z change. It never depends on the C locale (the presenter
// sets one for its glyphs), so CP437 bytes of 128 and above stay as they are.
#pragma once

#include <string>
#include <string_view>

std::string UpperCased(std::string_view text);
char UpperCased(char c);
