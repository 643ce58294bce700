// The local keyboard: keys from the sysop's terminal (decoded by the
// presenter) or from a test script. Ordinary keys come as their byte; the
// arrows and F1..F10 as 0 followed by the PC scan code (72 up, 80 down,
// 75 left, 77 right, 59..68 F1..F10). A key-pressed test and a next-code
// read are all the door layer uses, plus a line read for the local logon.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// True when a code is waiting. Never blocks; asks the presenter for new keys.
bool LocalKeyPressed();
// The next code; waits (through the clock's input wait) until there is one.
// A keyboard that can bring no more keys (its terminal hung up, or there is
// none) ends the program: with no one at the keyboard the wait would never
// end.
std::uint8_t LocalNextCode();
// Puts codes at the end of the queue (the presenter's decoded keys, tests).
void LocalKeyboardFeed(std::string_view codes);
// Drops every waiting code.
void LocalKeyboardClear();
// The descriptor the keyboard's keys arrive on, for input waits; -1 when none.
int LocalKeyboardFd();
// True when keys can come: the sysop's terminal is shown, or a test scripts
// the keyboard.
bool LocalKeyboardPresent();
// Tests: the keyboard is a script (fed by the test), present without a terminal.
void LocalKeyboardScripted(bool scripted);

// Reads one line at the console's cursor with ordinary editing (backspace
// erases), echoed on the local console, ended by Enter (CR or LF); at most
// maxLength characters are kept.
std::string LocalReadLine(int maxLength);
