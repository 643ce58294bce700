// DoorSession: the one record of the running door session. Start-up fills
// it in a fixed order (defaults, configuration and command line, drop file or
// local logon, final adjustments); the door layer's output, input, guards and
// sysop controls then share its running state. It is a plain global record
// that every part of the door reads; each group of members says which module
// writes it, and only that module does. The initialisers are the defaults,
// held here alone: a module that puts members back takes them from a fresh
// DoorSession.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bounded_string.h"

// MAXTIME's default: no cap on the caller's minutes from the drop file.
inline constexpr std::uint16_t noTimeLimit = 999;

// A BinkleyTerm-style outbound and the FTN address (zone:net/node.point)
// whose flow file in it gets every league packet written.
struct LeagueOutbound {
  std::string path;
  int zone = 0;
  int net = 0;
  int node = 0;
  int point = 0;  // 0: the node itself
  friend bool operator==(const LeagueOutbound&, const LeagueOutbound&) = default;
};

struct DoorSession {
  // Caller and call: written by the drop-file readers (door/session's
  // drop_file_caller, and the after-steps of drop_files) and the local
  // sessions (local_logon). Start-up's final adjustments also raise
  // graphicsLevel to RIP under /R4 locally and clear localMode for a line
  // STDIO or CONNECT forces remote.
  BoundedString<30> callerFirstName;
  BoundedString<30> callerLastName;
  std::uint8_t graphicsLevel = 0;  // 1 plain, 2 low, 3 ANSI colour, 4 and 5 higher (5 RIP)
  bool ansiCapable = false;
  std::int16_t minutesLeft = 0;
  std::int32_t callerBaud = 0;  // 0 means a local session
  bool localMode = false;
  std::uint16_t securityLevel = 0;
  // Set by the command line (/N) and then by the drop file or the local
  // logon where they name the node.
  std::uint8_t nodeNumber = 1;

  // BBS, sysop and door identity, and the rest of this block: written by the
  // configuration reader (door/session's configuration and command_line).
  // CHAIN.TXT and DOOR32.SYS also name the BBS (and CHAIN.TXT its sysop), so
  // their drop-file readers write those after the configuration.
  BoundedString<60> programName{"Fen door layer"};  // written by the game before start-up
  BoundedString<30> sysopFirstName{"ALDER"};
  BoundedString<30> sysopLastName{"MOSSEL"};
  BoundedString<70> bbsName{"The Lantern Room BBS"};
  Text255 pauseCode{"@PAUSE@"};
  std::uint8_t bbsType = 1;
  Text255 dropFilePath;  // empty (current directory) or ending in "/"
  std::uint16_t maxTime = noTimeLimit;
  bool dorinfoColourBoost = false;

  // Serial line: written by the configuration reader; commPort and lockedBaud
  // also by the drop-file readers, which say which port the caller is on.
  // portConfigured is start-up's (the line is open and set).
  std::uint8_t commPort = 0;
  bool useFossil = false;
  bool useDigi = false;
  std::int32_t lockedBaud = 0;
  std::array<std::uint16_t, 4> portBase{0x3F8, 0x2F8, 0x3E8, 0x2E8};
  std::array<std::uint8_t, 4> portIrq{4, 3, 4, 3};
  bool portConfigured = false;

  // The caller's line on Linux: written by the configuration reader
  // (keywords and long options); the DOOR32.SYS pair by its drop-file reader.
  std::array<std::string, 4> comDevices;  // COMDEVICE n path; empty: /dev/ttyS(n-1)
  bool useStdio = false;                  // STDIO: the caller is on standard input and output
  std::string connectTarget;              // CONNECT / --connect HOST:PORT; empty: none
  bool utf8Line = false;                  // UTF8 / --utf8: bytes of 128 and above sent as UTF-8
  std::string logFilePath;                // LOGFILE path; empty: no door log
  // DOOR32.SYS: comm type (0 local, 1 serial, 2 telnet) and handle, -1 when none.
  int door32CommType = -1;
  int door32Handle = -1;

  // The league (LEAGUE, LEAGUEHUB, LEAGUEBSO): written by the configuration
  // reader; an empty leagueName: none.
  std::string leagueName;  // upper case
  int leagueBbsNumber = 0;
  bool leagueHub = false;
  std::vector<LeagueOutbound> leagueOutbounds;

  // Local screen, colours and status line. screenRows and savedVideoMode:
  // written by start-up. currentFore, currentBack (the colours last asked of
  // the local console): door/terminal's output; the colours the caller's
  // terminal shows are the door's sink's own (door/terminal/door_sink.h).
  // localColour, localScreenOff, statusFore, statusBack, statusUpdates: the
  // configuration reader. The rest: running state written by door/terminal's
  // guards, sysop controls and multitasker (start-up puts it back to the
  // defaults as it begins, and its last adjustment turns multitasker code 5
  // into 6 unless /W).
  std::uint8_t screenRows = 25;
  std::uint16_t savedVideoMode = 3;
  std::uint16_t currentFore = 7;
  std::uint16_t currentBack = 0;
  bool localColour = true;
  bool localScreenOff = false;
  std::uint8_t statusFore = 7;
  std::uint8_t statusBack = 1;
  bool statusUpdates = true;
  bool statusRedraw = true;
  std::int16_t statusSeconds = 999;
  bool helpLineShown = false;
  std::uint8_t multitasker = 0;

  // Time: entryMs, the clock's monotonic count at entry, written by
  // start-up (the session's minutes are reckoned from it, so a step of the
  // wall clock never moves them); timeAdjust by door/terminal's sysop
  // controls (F7/F8), put back to 0 by start-up after the drop file or the
  // local logon, whose key waits may have moved it.
  std::int64_t entryMs = 0;
  std::int16_t timeAdjust = 0;

  // Input: running state written by door/terminal's key input and sysop
  // controls (start-up puts it back to the defaults as it begins).
  std::uint8_t heldKey = 0;
  bool lastKeyRemote = false;
  std::int16_t pollCount = 0;
  bool chatActive = false;

  // Command-line switches kept for start-up: written by the configuration
  // reader.
  bool optionW = false;
  std::uint8_t optionR = 0;

  friend bool operator==(const DoorSession&, const DoorSession&) = default;
};

extern DoorSession doorSession;

// Puts every member back to its program-start value (tests start each case
// from a fresh session).
void ResetDoorSession();
