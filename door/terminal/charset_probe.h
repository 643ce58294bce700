// The charset probe: how start-up finds out whether the caller's terminal
// reads UTF-8 or CP437. The door puts the cursor at a known place, writes
// one letter whose UTF-8 is two bytes (one column on a UTF-8 terminal, two
// CP437 glyphs on a BBS terminal or through a BBS that converts CP437 for
// its callers) and asks where the cursor is (ESC [ 6 n). The answer, ESC [
// row ; col R, is picked out of the caller's bytes by the key loop's decoder
// (key_input.h, WantCursorReports and TakeCursorReport), which keeps the
// keys typed meanwhile for the game. These are the probe's bytes and its
// decision, plain functions over values; start-up runs the probe.
#pragma once

#include <optional>
#include <string>

#include "door/terminal/door_sink.h"

// Where the probe's letter is written: the top left.
inline constexpr int probeRow = 1;
inline constexpr int probeColumn = 1;
// How long the caller's terminal has to answer.
inline constexpr int probeReplyMs = 1500;

// The bytes the probe writes: the cursor to the probe's place, the letter e
// acute as UTF-8 (C3 A9), the cursor-position request.
std::string ProbeRequest();
// The bytes that take the probe's letter away again: two spaces over both
// readings of it, the cursor back at the top left.
std::string ProbeErasure();

// Where the caller's terminal said its cursor is.
struct CursorReport {
  int row = 0;
  int column = 0;
  friend bool operator==(const CursorReport&, const CursorReport&) = default;
};

// UTF-8 when the letter moved the cursor one column from the probe's place
// on its row; CP437 for two columns, for a report of any other place, and
// for no report at all.
LineEncoding EncodingOfReport(const std::optional<CursorReport>& report);
