// Key input: the game reads every key through ReadKey, which merges the
// caller's bytes and the local keyboard, decodes arrows (ESC [ A..D from the
// caller, scan codes locally) to 24, 25, 26, 28, hands the sysop's function
// keys to the sysop controls, and runs the session guards while it waits.
// What those draw (the chat, the idle notice, the eject notice) goes to the
// wait's sink (wait_sink.h). The codes it returns are named in key_codes.h,
// which comes with this header. The session's heldKey, lastKeyRemote and
// pollCount are this module's.
#pragma once

#include <cstdint>
#include <optional>

#include "door/terminal/charset_probe.h"
#include "door/terminal/key_codes.h"

std::uint8_t ReadKey();
bool KeyWaiting();
std::uint8_t WaitKey();
std::uint8_t ReadLocalKey();
// A byte from the caller when one is waiting.
bool ReadRemoteByte(std::uint8_t& byte);
// Clears the arrow flags and lifts a bound on the caller's input (start-up
// and tests).
void ResetKeyInput();

// A bound on the caller's input for a reader that must never wait (a round's
// frame). From LimitCallerInput(n) on, at most n more of the caller's bytes
// are read; once they are used, KeyWaiting no longer sees the caller's side,
// and a ReadKey that would wait for more of the caller's bytes returns 0 (no
// key) at once. EndCallerInputLimit lifts the bound and, when it was
// reached, drops what the caller has sent beyond it: the rest of a flood.
// A sysop key (a chat) read meanwhile is read without the bound.
void LimitCallerInput(int bytes);
void EndCallerInputLimit();

// The charset probe's wait: reads the caller's bytes until the terminal's
// cursor report or the clock's monotonic count reaches deadlineMs, and
// returns the report, if one came. The report never reaches the game; the
// caller's keys read meanwhile are held and read first, in order, by the
// reads after it (ReadKey, KeyWaiting, ReadRemoteByte). The guards of every
// wait hold: a hang-up or a termination ends the session here.
std::optional<CursorReport> ReadProbeReply(std::int64_t deadlineMs);
