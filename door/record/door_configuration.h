// DoorConfiguration: the door's settings as the configuration reader returns
// them, built in three layers: the defaults written here, then the switches
// of the command line, then the lines of the configuration file (DEZADU.CTL).
// Start-up keeps it in the session as read; the commands run without a
// session (from cron) read the same value from the file alone.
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
// How the caller's characters above 127 are sent: as the CP437 bytes a BBS
// terminal takes, as UTF-8 for a terminal that takes that, or as the
// caller's terminal answers when the door measures it at start-up (AUTO).
enum class LineCharset { cp437, utf8, automatic };

struct LeagueOutbound {
  std::string path;
  int zone = 0;
  int net = 0;
  int node = 0;
  int point = 0;  // 0: the node itself
  friend bool operator==(const LeagueOutbound&, const LeagueOutbound&) = default;
};

struct DoorConfiguration {
  // BBS, sysop and door identity (SYSOPFIRST, SYSOPLAST, BBSNAME, PAUSECODE).
  BoundedString<30> sysopFirstName{"ALDER"};
  BoundedString<30> sysopLastName{"MOSSEL"};
  BoundedString<70> bbsName{"The Lantern Room BBS"};
  Text255 pauseCode{"@PAUSE@"};

  // The drop file: BBSTYPE's code (BbsType), or /F, /H and /L; the directory
  // /P names, empty (current directory) or ending in "/"; MAXTIME, the cap on
  // the minutes it gives; COLOR1, the DORINFO colour boost.
  std::uint8_t bbsType = 1;
  Text255 dropFilePath;
  std::uint16_t maxTime = noTimeLimit;
  bool dorinfoColourBoost = false;
  // /N: the node, unless the drop file or the local logon names one.
  std::uint8_t nodeNumber = 1;

  // The serial line. The port (COMPORT, /C) and its locked speed (LOCKBAUD,
  // /B) hold unless the drop file names them.
  std::uint8_t commPort = 0;
  std::int32_t lockedBaud = 0;
  // FOSSIL and XFOSSIL: a caller the drop file names as remote is on standard
  // input and output, where the FOSSIL driver's line is on Linux.
  bool remoteOnStdio = false;
  // XFOSSIL: the line is left as it was at exit (the serial component's
  // keepPortOnExit).
  bool keepLineOnExit = false;
  // DIGI: the serial device at the speed it has, as the DigiBoard driver
  // kept it.
  bool deviceKeepsSpeed = false;
  // PORT1..PORT4: the UARTs' base addresses and interrupt lines, kept for
  // existing configuration files (no UART is driven on Linux).
  std::array<std::uint16_t, 4> portBase{0x3F8, 0x2F8, 0x3E8, 0x2E8};
  std::array<std::uint8_t, 4> portIrq{4, 3, 4, 3};

  // The caller's line on Linux (keywords and long options).
  std::array<std::string, 4> comDevices;     // COMDEVICE n path; empty: /dev/ttyS(n-1)
  bool useStdio = false;                     // STDIO: the caller is on standard input and output
  std::string connectTarget;                 // CONNECT / --connect HOST:PORT; empty: none
  LineCharset charset = LineCharset::cp437;  // CHARSET, UTF8 / --utf8
  std::string logFilePath;                   // LOGFILE path; empty: no door log

  // The league (LEAGUE, LEAGUEHUB, LEAGUEBSO); an empty leagueName: none.
  std::string leagueName;  // upper case
  int leagueBbsNumber = 0;
  bool leagueHub = false;
  std::vector<LeagueOutbound> leagueOutbounds;

  // The local screen and the status line: COLOR and MONO, /V, STATFORE,
  // STATBACK, STATUS.
  bool localColour = true;
  bool localScreenOff = false;
  std::uint8_t statusFore = 7;
  std::uint8_t statusBack = 1;
  bool statusUpdates = true;

  // Switches kept for start-up's last adjustments.
  bool multitaskerAsFound = false;  // /W: multitasker code 5 is kept as found
  bool ripLocally = false;          // /R: a local session's terminal is RIP (level 5)

  friend bool operator==(const DoorConfiguration&, const DoorConfiguration&) = default;
};
