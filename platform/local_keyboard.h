// The local keyboard: the queue of codes typed on the sysop's terminal (the
// presenter decodes its keys and feeds them here) or scripted by a test.
// Ordinary keys come as their byte; the arrows and F1..F10 as
// extendedKeyCode followed by the PC scan code. It is a plain queue: the
// wait for a key is the wait point's (platform/waiting.h), and the line read
// of the local logon is platform/local_line_input.h.
#pragma once

#include <cstdint>
#include <string_view>

// The first of the two codes of a key with no byte of its own.
constexpr std::uint8_t extendedKeyCode = 0;

// The PC scan codes that follow extendedKeyCode; F1..F10 are f1..f10 in turn.
namespace scanCode {
constexpr std::uint8_t f1 = 59;
constexpr std::uint8_t f10 = 68;
constexpr std::uint8_t up = 72;
constexpr std::uint8_t left = 75;
constexpr std::uint8_t right = 77;
constexpr std::uint8_t down = 80;
}  // namespace scanCode

// True when a code is queued. Looks at the queue only.
bool LocalCodeQueued();
// Takes the first queued code; 0 when none is queued.
std::uint8_t LocalTakeCode();
// Puts codes at the end of the queue (the presenter's decoded keys, tests).
void LocalKeyboardFeed(std::string_view codes);
// Drops every queued code.
void LocalKeyboardClear();

// True when keys can come: a terminal feeds the queue, or a test scripts it.
bool LocalKeyboardPresent();
// The presenter: its terminal feeds the queue from now on (false: no more).
void LocalKeyboardAttached(bool attached);
// Tests: the keyboard is a script (fed by the test), present without a terminal.
void LocalKeyboardScripted(bool scripted);
