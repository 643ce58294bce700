// The key codes ReadKey hands the game: the byte typed, with the arrows from
// either side as single codes, and a code of its own once a sysop chat is
// over. Key input exports them (key_input.h includes this); the sysop's chat,
// below key input, reads the same codes.
#pragma once

#include <cstdint>

namespace keyCode {
constexpr std::uint8_t afterChat = 3;  // the chat the sysop opened is over
constexpr std::uint8_t backspace = 8;
constexpr std::uint8_t carriageReturn = 13;
constexpr std::uint8_t up = 24;
constexpr std::uint8_t down = 25;
constexpr std::uint8_t right = 26;
constexpr std::uint8_t escape = 27;
constexpr std::uint8_t left = 28;
}  // namespace keyCode
