// Two screens of one session compared cell by cell: the caller's (libvterm
// on the caller's bytes) and the sysop's (tmux, or the door's own pty), rows
// 1..rows: the same characters, the same background, and the same
// foreground wherever a cell is not blank.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/vterm_screen.h"

::testing::AssertionResult SameRows(const CallerScreen& sysop, const CallerScreen& caller,
                                    int rows = 24);
// The column of the first cell of row y that holds text (0 when none).
int ColumnOf(const CallerScreen& screen, int y, const std::string& text);
