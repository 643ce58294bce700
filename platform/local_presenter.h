// The local presenter: shows the local console model on the sysop's
// terminal with ncursesw (newterm on the chosen terminal, never the caller's
// line). CP437 bytes become their Unicode glyphs, PC attributes curses
// colours, blink A_BLINK, each BEL a beep of its own. It clears the whole
// terminal when it takes it, repaints only at wait points, and puts the
// terminal back at program end after one last repaint. Without a
// terminal the door runs headless: the model is kept, nothing is shown.
// Only the presenter's implementation includes curses.h.
#pragma once

// Takes the terminal on inFd/outFd (when it is a terminal). False when
// there is none or it cannot be used; the door then runs headless.
bool PresenterOpen(int inFd, int outFd);
bool PresenterActive();
// Shows what changed in the model since the last repaint.
void PresenterRepaint();
// Reads the keys typed so far, decoded, into the local keyboard's queue.
// Notes a hang-up (NoteHangup) when the terminal is gone.
void PresenterPollKeys();
// The descriptor keys arrive on; -1 when headless.
int PresenterInputFd();
// One last repaint, then the terminal put back. Safe to call twice. The
// session's shutdown calls it as its last step.
void PresenterClose();
