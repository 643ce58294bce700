// Waiting: every wait of the door blocks in poll on the line and the local
// keyboard with a timeout, and returns as soon as input arrives. A wait is
// also a wait point: the presenter repaints first, and a termination signal
// received meanwhile ends the program (with its shutdown) here.
#pragma once

// Blocks until a local key or a byte on lineFd (-1: none) arrives, or
// timeoutMs passes.
void WaitForInput(int timeoutMs, int lineFd);
// A pause of ms milliseconds (the presenter repaints first).
void Pause(int ms);
