// Key decoder: the caller's bytes and the local keyboard's codes turned into
// the keys the game reads. A little state machine whose state is a value
// (KeyDecoder, one for each side), stepped a byte or a code at a time, with
// no wait and no input of its own, so that a sequence split across reads is
// still decoded.
//
// The caller's side (and the local keyboard's ordinary codes, which follow
// the same rules):
// - ESC [ A, B, C, D are the arrows up, down, right, left (keyCode::up, ...);
//   ESC [ and any other byte yield no key at all.
// - ESC followed at once by a byte other than "[" is ESC, then that byte as
//   it came (not decoded again: ESC ESC [ A is ESC, ESC, "[", "A").
// - ESC with nothing after it yet is held until the side is known to have
//   nothing more waiting (DecodePause): then it is ESC alone, and a "[" that
//   comes afterwards is a key of its own.
// - Ctrl-A (1) and Ctrl-N (14) yield no key; a byte 0 from the caller is
//   none either.
// The local keyboard's side: 0 followed by a scan code is an extended key;
// 72, 80, 77, 75 are the arrows, 59..68 the sysop's F1..F10 (a sysopKey with
// the function key's number), every other one yields nothing.
//
// Cursor reports (a terminal's answer to ESC [ 6 n): a reader that has asked
// the caller's terminal where its cursor is sets cursorReportWanted in the
// caller's decoder. From then on ESC [ row ; column R comes out as one
// Decoded of kind cursorReport (row and column as sent), and any other
// ESC [ digits-and-semicolons sequence yields nothing (the flag means
// nothing to the local keyboard's decoder); the arrows and every
// other key are decoded as before and keep their order around the report,
// and a lone ESC waits for the byte after it (DecodePause holds it) until
// StopCursorReport, which gives it up as ESC. Without the flag the decoder
// never yields a cursor report: ESC [ 1 ; 5 R is then "; 5 R" as keys, after
// ESC [ 1 that yields nothing, exactly as always. The key loop drops a
// cursor report it did not ask for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// A cursor report's numbers are at most this many digits each; a sequence
// with a longer one runs on to its final byte, is no report, and yields
// nothing.
constexpr int longestReportNumber = 5;

struct KeyDecoder {
  enum class Stage : std::uint8_t {
    ready,        // between keys
    afterEscape,  // ESC seen, the byte after it not yet
    inSequence,   // ESC [ seen
    inReport,     // ESC [ and digits or ";" seen, a cursor report wanted
    extended,     // a local 0 seen, its scan code not yet
  };
  Stage stage = Stage::ready;
  bool cursorReportWanted = false;
  // The report under way: its numbers, which of them is being read, and how
  // many digits it has so far.
  std::array<int, 2> reportNumbers{};
  int reportField = 0;
  int reportDigits = 0;
  bool reportTooLong = false;  // a number ran past longestReportNumber digits
};

struct Decoded {
  enum class Kind : std::uint8_t { key, sysopKey, cursorReport };
  Kind kind = Kind::key;
  std::uint8_t code = 0;  // key: the game's code; sysopKey: 1..10 for F1..F10
  int row = 0;            // cursorReport
  int column = 0;
};

// What one step yields: none, one, or two (ESC and the byte after it).
struct DecodedKeys {
  std::array<Decoded, 2> keys{};
  std::size_t count = 0;
};

// A byte from the caller.
DecodedKeys DecodeCallerByte(KeyDecoder& state, std::uint8_t byte);
// A code from the local keyboard.
DecodedKeys DecodeLocalCode(KeyDecoder& state, std::uint8_t code);
// The side has nothing more waiting now: an ESC held for the byte after it
// is ESC alone (unless a cursor report is wanted).
DecodedKeys DecodePause(KeyDecoder& state);
// The cursor report is no longer wanted (it came, or the asker gave up): a
// report under way yields nothing more, and a held ESC is ESC.
DecodedKeys StopCursorReport(KeyDecoder& state);
