// The wait point: every wait of the door blocks here, in poll on the line and
// the sysop's terminal with a timeout, and returns as soon as input arrives.
// It owns what a wait looks after: the presenter repaints first, the keys the
// presenter decoded are taken into the local keyboard, the clock is told
// whether input is waiting already, and a termination signal received
// meanwhile ends the program (with its shutdown) here. A hang-up ends a wait
// at once too; the caller decides what it means.
#pragma once

#include <cstdint>

// Blocks until a local key or a byte on lineFd (-1: none) arrives, or
// timeoutMs passes; returns at once when a local key is queued already.
// False when it ran out with nothing come (lineFd need not be read).
bool WaitForInput(int timeoutMs, int lineFd);
// A pause of ms milliseconds (the presenter repaints first). It ends early
// when lineFd (-1: none) or the sysop's terminal hangs up, or after a hang-up
// signal; keys typed meanwhile stay queued. True when it was cut short so.
bool Pause(int ms, int lineFd);
// The same; lineInput: whether input arrived on lineFd during it.
bool Pause(int ms, int lineFd, bool& lineInput);

// A wait point that does not block (the door giving up its time slice): the
// presenter repaints, and a termination received meanwhile (pending, while
// the ending signals are held) ends the session.
void PassWaitPoint();

// True when a local key code is waiting. Never blocks; takes in the keys the
// presenter has decoded first.
bool LocalKeyPressed();
// The next local key code; waits (WaitForInput) until there is one. A
// keyboard that can bring no more keys (its terminal hung up, or there is
// none) ends the program: with no one at the keyboard the wait would never
// end.
std::uint8_t LocalNextCode();
