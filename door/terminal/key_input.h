// Key input: the game reads every key through ReadKey, which merges the
// caller's bytes and the local keyboard, decodes arrows (ESC [ A..D from the
// caller, scan codes locally) to 24, 25, 26, 28, hands the sysop's function
// keys to the sysop controls, and runs the session guards while it waits.
// The codes it returns are named in key_codes.h, which comes with this header.
#pragma once

#include <cstdint>

#include "door/terminal/key_codes.h"

std::uint8_t ReadKey();
bool KeyWaiting();
std::uint8_t WaitKey();
std::uint8_t ReadLocalKey();
// A byte from the caller when one is waiting.
bool ReadRemoteByte(std::uint8_t& byte);
// Clears the arrow flags (start-up and tests).
void ResetKeyInput();
