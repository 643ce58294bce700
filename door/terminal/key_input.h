// Key input: the one key loop. The game reads every key through ReadKey,
// handed the sink that the loop's own drawing goes to (the sysop's chat, the
// idle and eject notices, the time's-up line break), the loop's running
// state and the session. The running state is a value of its own (KeyLoop,
// made fresh by whoever runs a session and handed by reference to every key
// read): the decoders of both sides (key_decoder.h), the keys decoded and
// not yet read, a bound on the caller's input, and the sysop's chat when one
// is open.
//
// A key's way: the caller's bytes are read from the line only after a wait
// that saw input come (or once at the start of a read: serial_port's
// NoteLineQuiet) and go
// through the caller's decoder, the local keyboard's codes through the local
// decoder; each decoded key waits in its side's queue, the caller's read
// first. The one wait (WaitKeyEvent) returns a caller's key, a local key, a
// sysop key or a tick (a wait ended, at the latest on the next whole second
// since entry). ReadKey acts on each: a key is returned to the game (or typed
// into an open chat), a sysop key goes to the sysop controls (F2 opens the
// chat as a mode of this loop, and the key after its ESC is
// keyCode::afterChat), and a tick runs the guards: the carrier as the waits,
// reads and writes found it, the idle check (until input comes, and never in
// a chat), the status line and with it the time limit. A cursor report the
// loop was not asked for is dropped. The codes it returns are named in
// key_codes.h, which comes with this header. The session's lastKeyRemote is
// this module's.
#pragma once

#include <cstdint>
#include <deque>

#include "door/record/door_session.h"
#include "door/terminal/key_codes.h"
#include "door/terminal/key_decoder.h"
#include "door/terminal/output_sink.h"
#include "door/terminal/sysop_controls.h"

// The bound of LimitCallerInput.
struct CallerInputLimit {
  bool active = false;
  int left = 0;  // bytes the caller may still send
};

struct KeyLoop {
  KeyDecoder callerDecoder;
  KeyDecoder localDecoder;
  std::deque<Decoded> callerKeys;  // decoded, not yet read
  std::deque<Decoded> localKeys;
  CallerInputLimit callerLimit;
  bool chatOpen = false;
  ChatState chat;
};

// What the one wait returns.
struct KeyEvent {
  enum class Kind : std::uint8_t {
    callerKey,
    localKey,
    sysopKey,      // code: the function key's number, 1..10
    cursorReport,  // row and column: the caller's terminal's cursor
    tick,          // a wait ended: the guards' turn
    none,          // nothing without a wait, and the caller's bound forbids one
  };
  Kind kind = Kind::tick;
  std::uint8_t code = 0;
  int row = 0;
  int column = 0;
};

// The next event: a key decoded already, else what the line and the local
// keyboard have now, else one wait (until input or the next whole second
// since entry) and a tick. A termination requested ends the program here.
KeyEvent WaitKeyEvent(KeyLoop& loop, const DoorSession& session);

// The game's key read: blocks until a key for the game is there and returns
// its code; 0 at once, without a wait, when the caller's bound is used up.
// The tick's guards and the status line read session.
std::uint8_t ReadKey(OutputSink& out, KeyLoop& loop, const DoorSession& session);
// True when a key (or a sysop key) is waiting from either side; never
// blocks. lastKeyRemote says whether one came from the caller.
bool KeyWaiting(KeyLoop& loop, const DoorSession& session);

// A bound on the caller's input for a reader that must never wait (a round's
// frame). From LimitCallerInput(n) on, at most n more of the caller's bytes
// are read; once they are used, KeyWaiting no longer sees the caller's side,
// and a ReadKey that would wait for more of the caller's bytes returns 0 (no
// key) at once. EndCallerInputLimit lifts the bound and, when it was
// reached, drops what the caller has sent beyond it: the rest of a flood.
// A sysop's chat opened meanwhile reads its keys without the bound.
void LimitCallerInput(KeyLoop& loop, int bytes);
void EndCallerInputLimit(KeyLoop& loop, const DoorSession& session);

// Cursor reports (key_decoder.h). To ask the caller's terminal where its
// cursor is: WantCursorReports(true), send ESC [ 6 n, then call
// TakeCursorReport (which reads what the line has, without a wait) between
// waits of the asker's own until it returns true or the asker gives up; then
// WantCursorReports(false). Meanwhile ESC [ row ; column R comes out of the
// caller's decoder as a report, not as keys; the keys typed before and after
// it stay queued in order for ReadKey. WantCursorReports(false) gives up a
// held ESC as a key. A report that comes when none is wanted is never one
// (its bytes are keys, as always), and one that comes to ReadKey is dropped.
void WantCursorReports(KeyLoop& loop, bool wanted);
// The oldest cursor report read so far, taken out of the caller's queue.
bool TakeCursorReport(KeyLoop& loop, const DoorSession& session, int& row, int& column);
