// DoorSession: the one record of the running door session, composed once by
// start-up from values and read by the rest of the door through Session().
//
// StartDoor composes it in its fixed order: a fresh session (the initialisers
// below are the defaults, held here alone), the configuration the
// configuration reader returns, the caller a drop-file parser or the local
// logon returns, the line chosen from both, its last adjustments.
//
// Each member has one owner, the module named on the "owner:" line above its
// group, and no other module writes it. Start-up owns the whole record and
// every member that stays as it composed it; a member that changes while the
// session runs (the colours asked of the local console, the status clock,
// the sysop's minutes, the side of the last key, ...) is its owner's, and others ask the
// owner through its own functions. Writes go through WritableSession(), reads
// through Session(), so every use of WritableSession() is a write: of the
// member it names, or of the whole record. make layers (tools/check-layers)
// reads the owner lines and fails on a write outside the owner.
#pragma once

#include <cstdint>
#include <optional>

#include "door/record/door_configuration.h"
#include "platform/bounded_string.h"

// owner: door/session/startup
struct DoorSession {
  // owner: door/session/startup
  // The configuration (file and command line) as read.
  DoorConfiguration configuration;

  // Caller and call: the drop file's caller or the local logon's, the names
  // upper case, printable and cut to 30, the minutes capped at MAXTIME.
  BoundedString<30> callerFirstName;
  BoundedString<30> callerLastName;
  std::uint8_t graphicsLevel = 0;  // 1 plain, 2 low, 3 ANSI colour, 4 and 5 higher (5 RIP)
  std::int16_t minutesLeft = 0;
  std::int32_t callerBaud = 0;  // 0 means a local session
  bool localMode = false;
  std::uint16_t securityLevel = 0;
  // The configuration's, unless the drop file (or the local logon, for the
  // node) names them.
  std::uint8_t nodeNumber = 1;
  std::uint8_t commPort = 0;
  std::int32_t lockedBaud = 0;
  BoundedString<70> bbsName{"The Lantern Room BBS"};
  BoundedString<30> sysopFirstName{"ALDER"};
  BoundedString<30> sysopLastName{"MOSSEL"};

  // The door's name on the status line and the local-screen-off notice: the
  // game's, handed to start-up.
  BoundedString<60> programName{"Fen door layer"};

  // The local screen: its rows (the last is the status line) and the video
  // mode found at start-up, put back at shutdown; the environment code the
  // multitasker detection found (after start-up's adjustment of code 5).
  std::uint8_t screenRows = 25;
  std::uint16_t savedVideoMode = 3;
  std::uint8_t multitasker = 0;
  // The clock's monotonic count at entry: the session's minutes are reckoned
  // from it, so a step of the wall clock never moves them.
  std::int64_t entryMs = 0;

  // The line is open and its speed set, so the shutdown releases it: set by
  // OpenLine, cleared by ShutdownDoor.
  bool portConfigured = false;

  // What CHARSET AUTO found the caller's terminal to read ("UTF-8" or
  // "CP437"), shown beside the sysop's help line; empty: it was not asked.
  BoundedString<5> probedCharset;

  // owner: door/terminal/output
  // The colour last asked of the local console, which the status line puts
  // back after its own. The colour the caller's terminal is taken to show is
  // the sink's own (door/terminal/output_sink.h), since it describes the one
  // destination the sink's bytes reach.
  std::uint16_t currentFore = 7;
  std::uint16_t currentBack = 0;

  // owner: door/terminal/guards
  // The status line: its name part is due for a full redraw; the seconds its
  // clock shows (none: the clock is due to be drawn).
  bool statusRedraw = true;
  std::optional<std::int16_t> statusSecondsShown;

  // owner: door/terminal/sysop_controls
  // The sysop's help line is on the status row; the minutes the sysop added
  // (positive) or took (negative) with F7 and F8; a chat is running.
  bool helpLineShown = false;
  std::int16_t timeAdjust = 0;
  bool chatActive = false;

  // owner: door/terminal/key_input
  // Whether the last key came from the caller (or the local keyboard). The
  // key loop's own state (keys held and queued) is its value, not the
  // session's.
  bool lastKeyRemote = false;

  friend bool operator==(const DoorSession&, const DoorSession&) = default;
};

// The session as the door reads it.
const DoorSession& Session();
// The session to write, for start-up's composition and each member's owner
// alone (see above).
DoorSession& WritableSession();
