// Small text helpers shared by the score line and the full screens: signed
// decimal text, and filling out with blanks in front or behind up to a width
// (a longer text is never cut).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

std::string NumberText(std::int32_t n);
std::string PadLeft(std::string_view text, std::size_t width);
std::string PadRight(std::string_view text, std::size_t width);
