// The sixteen PC text colours by name, as the local console's attributes and
// the door's colour operations number them: foregrounds 0..15, backgrounds
// 0..7, and a foreground plus `blinking` (16..31) for the same colour blinking.
#pragma once

#include <cstdint>

namespace colour {
constexpr std::uint8_t black = 0;
constexpr std::uint8_t blue = 1;
constexpr std::uint8_t green = 2;
constexpr std::uint8_t cyan = 3;
constexpr std::uint8_t red = 4;
constexpr std::uint8_t magenta = 5;
constexpr std::uint8_t brown = 6;
constexpr std::uint8_t lightGrey = 7;
constexpr std::uint8_t darkGrey = 8;
constexpr std::uint8_t lightBlue = 9;
constexpr std::uint8_t lightGreen = 10;
constexpr std::uint8_t lightCyan = 11;
constexpr std::uint8_t lightRed = 12;
constexpr std::uint8_t lightMagenta = 13;
constexpr std::uint8_t yellow = 14;
constexpr std::uint8_t white = 15;
// Added to a foreground: the same colour, blinking.
constexpr std::uint8_t blinking = 16;
}  // namespace colour
