// Session guards: time accounting since entry, the status line on row 25 of
// the local screen (caller, door and node, time left), where the time limit
// is enforced, the idle check of key waits, and the carrier-loss exit. Time
// since entry is counted on the clock's monotonic count, so setting the wall
// clock (NTP, daylight saving, the sysop) neither ends nor stretches a
// session. The carrier guard lies below the output primitives, in
// carrier.h, and comes with this header as one of the guards.
#pragma once

#include <cstdint>

#include "door/record/door_session.h"
#include "door/terminal/carrier.h"
#include "door/terminal/output_sink.h"

struct ElapsedParts {
  std::int16_t hours = 0;
  std::int16_t minutes = 0;
  std::int16_t seconds = 0;
};

// A caller is cut off after this many whole minutes of the session's clock
// without a key: in a key wait by CheckIdle, and during a round, which never
// waits for a key, by the round loop's own rule.
constexpr int idleMinutes = 3;

// The time since entry in whole hours, minutes and seconds (a second not
// yet full does not count). The forms with a session reckon from the one
// handed to them; those without, from the door's (Session()).
ElapsedParts ElapsedTime();
ElapsedParts ElapsedTime(const DoorSession& session);
// Milliseconds until the next whole second since entry, 1 to 1000: where the
// status clock next changes and the minutes can next go up.
int MsToNextSecond(const DoorSession& session);
std::int16_t MinutesUsed();
std::int16_t MinutesUsed(const DoorSession& session);
std::int16_t MinutesRemaining();
std::int16_t MinutesRemaining(const DoorSession& session);
// Draws what is due of the status line (the whole line, or the clock when
// its second changed) and ends the session when the time is used up. The
// status line is the local console's own, drawn from session (the caller's
// names, the door's name and node, the minutes); out takes the line break of
// the time's-up ending and the idle notice, which end the caller's screen. The
// status line's state in the session (statusRedraw, statusSecondsShown) is
// this module's; others ask for a redraw with the two functions below.
void RefreshStatusLine(OutputSink& out, const DoorSession& session);
// The next refresh draws the whole status line (the sysop's help line is
// taken off its row) or the clock (something was drawn over its place).
void RedrawStatusLine();
void RedrawStatusClock();
void CheckIdle(OutputSink& out, const DoorSession& session, std::int16_t waitStart);

// The guards of a wait for a line that does not drain (registered with the
// line's output queue at start-up): a caller who takes no output is a caller
// who is not there. On each pass: a termination ends the program, the status
// line and the time limit are kept as in a key wait, and once the line has
// taken nothing for the idle limit the session ends as an idle time-out.
// lineTook: the line took output since the pass before. Returns false, so
// that the wait gives up, for an ending's own text (the time's-up line
// break, an idle or eject farewell) on a pass in which the line took nothing.
// Its endings draw on out, the door's sink, which start-up binds when it
// registers the guard.
bool GuardLineWait(OutputSink& out, bool lineTook);
