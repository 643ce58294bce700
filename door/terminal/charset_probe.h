// The charset probe: how start-up finds out whether the caller's terminal
// reads UTF-8 or CP437. The door puts the cursor at a known place, writes
// one letter whose UTF-8 is two bytes (one column on a UTF-8 terminal, two
// CP437 glyphs on a BBS terminal or through a BBS that converts CP437 for
// its callers) and asks where the cursor is (ESC [ 6 n). The answer, ESC [
// row ; col R, is picked out of what the caller sends meanwhile by a little
// state machine whose partial sequence is kept in a value, so that an answer
// split across reads is still found, and what else comes (keys typed
// meanwhile) is kept in order. These are plain functions over values; the
// line is read by the key input (ReadProbeReply) and the probe run by
// start-up.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "door/terminal/door_sink.h"

// Where the probe's letter is written: the top left.
inline constexpr int probeRow = 1;
inline constexpr int probeColumn = 1;
// How long the caller's terminal has to answer.
inline constexpr int probeReplyMs = 1500;
// Digits a row or column of an answer may have; more is no answer of a
// terminal of ours, and the sequence is dropped.
inline constexpr int longestProbeReportNumber = 4;

// The bytes the probe writes: the cursor to the probe's place, the letter e
// acute as UTF-8 (C3 A9), the cursor-position request.
std::string ProbeRequest();
// The bytes that take the probe's letter away again: two spaces over both
// readings of it, the cursor back at the top left.
std::string ProbeErasure();

struct CursorReport {
  int row = 0;
  int column = 0;
  friend bool operator==(const CursorReport&, const CursorReport&) = default;
};

// What has been read of the caller's bytes while the probe waits.
struct ProbeReplyScan {
  enum class Step {
    keys,        // between sequences
    escape,      // ESC read
    parameters,  // ESC [ and parameter bytes read (kept in sequence)
    discarding,  // a sequence too long to be an answer, dropped to its final byte
  };
  Step step = Step::keys;
  std::string sequence;  // the sequence under way, from its ESC
  // The last key kept is a lone Escape: a "[" right after it (a sequence
  // between them dropped) is dropped too, since the two would read as the
  // start of a sequence the caller never sent.
  bool escapeKeyLast = false;
  std::optional<CursorReport> report;
};

// Takes bytes read from the line. The first cursor report found sets
// state.report; the bytes before it that are no part of a sequence, and all
// bytes after it, are appended to keys as they came. An ESC [ sequence with
// parameters that is not a well-formed report (a number too long, a missing
// number, another final byte) is dropped whole, so none of it reaches the
// game; ESC [ and a final byte with no parameters (an arrow key) is a key
// and kept.
void ScanProbeReply(ProbeReplyScan& state, std::string_view bytes, std::string& keys);

// The wait is over without a report: an ESC read last was the caller's
// Escape key and is kept; a sequence under way is dropped.
void EndProbeReply(ProbeReplyScan& state, std::string& keys);

// UTF-8 when the letter moved the cursor one column from the probe's place
// on its row; CP437 for two columns, for a report of any other place, and
// for no report at all.
LineEncoding EncodingOfReport(const std::optional<CursorReport>& report);
