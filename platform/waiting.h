// Waiting: every wait of the door blocks in poll on the line and the local
// keyboard with a timeout, and returns as soon as input arrives. A wait is
// also a wait point: the presenter repaints first, and a termination signal
// received meanwhile ends the program (with its shutdown) here. A hang-up
// ends a wait at once too; the caller decides what it means.
#pragma once

// Blocks until a local key or a byte on lineFd (-1: none) arrives, or
// timeoutMs passes.
void WaitForInput(int timeoutMs, int lineFd);
// A pause of ms milliseconds (the presenter repaints first). It ends early
// when lineFd (-1: none) or the sysop's terminal hangs up, or after a hang-up
// signal; keys typed meanwhile stay queued. True when it was cut short so.
bool Pause(int ms, int lineFd);
