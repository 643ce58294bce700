// DoorSession: the one record of the running door session. Start-up fills
// it in a fixed order (defaults, configuration and command line, drop file or
// local logon, final adjustments); the door layer's output, input, guards and
// sysop controls then share its running state. It is a plain global record:
// every part of the door layer reads and writes its members directly.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/bounded_string.h"

struct DoorSession {
  // Caller and call, from the drop file or the local logon.
  BoundedString<30> callerFirstName;
  BoundedString<30> callerLastName;
  std::uint8_t graphicsLevel = 0;  // 1 plain, 2 low, 3 ANSI colour, 4 and 5 higher (5 RIP)
  bool ansiCapable = false;
  std::int16_t minutesLeft = 0;
  std::int32_t callerBaud = 0;  // 0 means a local session
  bool localMode = false;
  std::uint16_t securityLevel = 0;
  std::uint8_t nodeNumber = 1;

  // BBS, sysop and door identity.
  BoundedString<60> programName{"Fen door layer"};
  BoundedString<30> sysopFirstName{"ALDER"};
  BoundedString<30> sysopLastName{"MOSSEL"};
  BoundedString<70> bbsName{"The Lantern Room BBS"};
  Text255 pauseCode{"@PAUSE@"};
  std::uint8_t bbsType = 1;
  Text255 dropFilePath;  // empty (current directory) or ending in "/"
  std::uint16_t maxTime = 999;
  bool dorinfoColourBoost = false;

  // Serial line.
  std::uint8_t commPort = 0;
  bool useFossil = false;
  bool useDigi = false;
  std::int32_t lockedBaud = 0;
  std::array<std::uint16_t, 4> portBase{0x3F8, 0x2F8, 0x3E8, 0x2E8};
  std::array<std::uint8_t, 4> portIrq{4, 3, 4, 3};
  bool portConfigured = false;

  // The caller's line on Linux (configuration keywords and long options).
  std::array<std::string, 4> comDevices;  // COMDEVICE n path; empty: /dev/ttyS(n-1)
  bool useStdio = false;                  // STDIO: the caller is on standard input and output
  std::string connectTarget;              // CONNECT / --connect HOST:PORT; empty: none
  bool utf8Line = false;                  // UTF8 / --utf8: bytes of 128 and above sent as UTF-8
  std::string logFilePath;                // LOGFILE path; empty: no door log
  // DOOR32.SYS: comm type (0 local, 1 serial, 2 telnet) and handle, -1 when none.
  int door32CommType = -1;
  int door32Handle = -1;
  // LEAGUE name number: the league's name (upper case; empty: in no league)
  // and this BBS's number in it.
  BoundedString<16> leagueName;
  std::uint16_t leagueBbsNumber = 0;

  // Local screen, colours and status line.
  std::uint8_t screenRows = 25;
  std::uint16_t savedVideoMode = 3;
  std::uint8_t textFore = 7;
  std::uint8_t textBack = 0;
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

  // Time.
  std::uint16_t entryHour = 0;
  std::uint16_t entryMinute = 0;
  std::uint16_t entrySecond = 0;
  std::int16_t timeAdjust = 0;

  // Input.
  std::uint8_t heldKey = 0;
  bool lastKeyRemote = false;
  std::int16_t pollCount = 0;
  bool chatActive = false;

  // Command-line switches kept for start-up.
  bool optionW = false;
  std::uint8_t optionR = 0;

  friend bool operator==(const DoorSession&, const DoorSession&) = default;
};

extern DoorSession doorSession;

// Puts every member back to its program-start value (tests start each case
// from a fresh session).
void ResetDoorSession();
