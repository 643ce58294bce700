#include "door/terminal/guards.h"

#include <cstdint>
#include <string>

#include "door/record/door_log.h"
#include "door/record/door_session.h"
#include "door/terminal/local_cursor.h"
#include "door/terminal/multitasker.h"
#include "door/terminal/output.h"
#include "door/terminal/status_row.h"
#include "platform/centred_column.h"
#include "platform/clamped.h"
#include "platform/clock.h"
#include "platform/colours.h"
#include "platform/local_console.h"
#include "platform/program_end.h"
#include "platform/waiting.h"

namespace {

constexpr int clockColumn = 74;

std::int64_t MsSinceEntry(const DoorSession& session) {
  return TheClock().MonotonicMs() - session.entryMs;
}

std::string CentreText(const DoorSession& session) {
  return session.programName.Str() + " - Node " + std::to_string(session.nodeNumber);
}

void DrawNamesAndCentre(const DoorSession& session) {
  const int row = session.screenRows;
  ConsoleGotoXY(1, row);
  ConsoleClearToEndOfLine();
  WriteStatusText(session.callerFirstName.Str() + " " + session.callerLastName.Str());
  const std::string centre = CentreText(session);
  ConsoleGotoXY(CentredColumn(static_cast<int>(centre.size()), OddWidth::leanRight), row);
  WriteStatusText(centre);
}

void DrawClock(int row, std::int32_t remainingSeconds, int shown) {
  ConsoleGotoXY(clockColumn, row);
  ConsoleClearToEndOfLine();
  ConsoleGotoXY(clockColumn, row);
  std::string text = std::to_string(remainingSeconds / 60) + ":";
  if (shown < 10) text += "0";
  text += std::to_string(shown);
  WriteStatusText(text);
}

}  // namespace

ElapsedParts ElapsedTime() {
  return ElapsedTime(Session());
}

ElapsedParts ElapsedTime(const DoorSession& session) {
  std::int64_t d = MsSinceEntry(session) / 1000;
  ElapsedParts parts;
  parts.hours = ClampedTo<std::int16_t>(d / 3600);
  d %= 3600;
  parts.minutes = static_cast<std::int16_t>(d / 60);
  parts.seconds = static_cast<std::int16_t>(d % 60);
  return parts;
}

int MsToNextSecond(const DoorSession& session) {
  return 1000 - static_cast<int>(MsSinceEntry(session) % 1000);
}

std::int16_t MinutesUsed() {
  return MinutesUsed(Session());
}

std::int16_t MinutesUsed(const DoorSession& session) {
  const ElapsedParts e = ElapsedTime(session);
  return ClampedTo<std::int16_t>(e.hours * 60 + e.minutes);
}

std::int16_t MinutesRemaining() {
  return MinutesRemaining(Session());
}

std::int16_t MinutesRemaining(const DoorSession& session) {
  // Local sessions give up the processor on every call.
  if (session.localMode) GiveTimeSlice();
  const ElapsedParts e = ElapsedTime(session);
  const std::int32_t remaining = static_cast<std::int32_t>(session.minutesLeft) -
                                 (e.hours * 60 + e.minutes) + session.timeAdjust;
  // Clamped, so that the most minutes a drop file can give plus the sysop's
  // extra minutes stay the most, not a negative count that ends the session.
  return ClampedTo<std::int16_t>(remaining);
}

void RefreshStatusLine(OutputSink& out, const DoorSession& s) {
  const StatusRowSave saved = EnterStatusRow();

  // full redraw due?
  if (s.statusRedraw) {
    DrawNamesAndCentre(s);
    WritableSession().statusRedraw = false;
    WritableSession().statusSecondsShown.reset();
  }

  const ElapsedParts e = ElapsedTime(s);
  // time used up?
  if (MinutesRemaining(s) < 1) {
    // The line break goes to the game's window, as the caller's does, so the
    // status row is not scrolled into the game's text.
    LeaveStatusRow(saved);
    RestoreLocalCursor();
    DecideEnd(EndReason::timeUsedUp);
    WriteLine(out, "");
    EndSession(EndReason::timeUsedUp);
  }

  // has the displayed second changed?
  const std::int32_t remaining = (static_cast<std::int32_t>(s.minutesLeft) + s.timeAdjust) * 60 -
                                 (e.hours * 3600 + e.minutes * 60 + e.seconds);
  const auto shown = static_cast<std::int16_t>(remaining % 60);
  if (shown != s.statusSecondsShown) {
    DrawClock(s.screenRows, remaining, shown);
    WritableSession().statusSecondsShown = shown;
  }

  LeaveStatusRow(saved);
  // With the local screen off the cursor stays hidden.
  if (!s.configuration.localScreenOff) RestoreLocalCursor();
}

void RedrawStatusLine() {
  WritableSession().statusRedraw = true;
}

void RedrawStatusClock() {
  WritableSession().statusSecondsShown.reset();
}

void CheckIdle(OutputSink& out, const DoorSession& session, std::int16_t waitStart) {
  const std::int16_t now = MinutesRemaining(session);
  // Unsigned, so that remaining time that went up during the wait ends the
  // session too.
  if (static_cast<std::uint16_t>(waitStart - now) < idleMinutes) return;
  DecideEnd(EndReason::idleTimeOut);
  ClearScreen(out);
  SetColours(out, colour::lightRed, colour::black);
  WriteLine(out, "*** Idle key input time limit exceeded! ***");
  WriteLine(out, "***         Terminating Session         ***");
  if (!session.localMode) DoorPause(2000);
  EndSession(EndReason::idleTimeOut);
}

bool GuardLineWait(OutputSink& out, bool lineTook) {
  // Minutes remaining when the line last took output: the start of the idle
  // reckoning, as a key wait's start is.
  static std::int16_t stuckSince = 0;
  static bool guarding = false;
  // The session is ending (a guard is writing its ending text, or an ending
  // has been decided): the text goes out while the line takes it, and is
  // given up on a pass in which the line takes nothing.
  if (guarding || EndDecided()) return lineTook;
  struct Guarding {
    Guarding() { guarding = true; }
    ~Guarding() { guarding = false; }
    Guarding(const Guarding&) = delete;
    Guarding& operator=(const Guarding&) = delete;
  } inGuard;
  const DoorSession& session = Session();
  if (lineTook) stuckSince = MinutesRemaining(session);
  // A wait point: the sysop's screen repaints, a termination ends here.
  PassWaitPoint();
  RefreshStatusLine(out, session);
  CheckIdle(out, session, stuckSince);
  return true;
}
