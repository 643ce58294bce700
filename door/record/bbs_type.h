// The BBS types: which drop file the door reads, or which local session it
// runs. The codes are those BBSTYPE has always stored; code 2 names none.
#pragma once

#include <cstdint>

enum class BbsType : std::uint8_t {
  maintenance = 0,  // /F, /H: the sysop's maintenance session
  localLogon = 1,   // BBSTYPE LOCAL, /L: a name asked at the local keyboard
  quick = 3,        // DORINFOn.DEF, QuickBBS (colour raised by one)
  pcboard12 = 4,    // PCBOARD.SYS, the older layout
  wwiv = 5,         // CHAIN.TXT
  pcboard15 = 6,    // PCBOARD.SYS, the newer layout with the RIP flag
  rbbs = 7,         // DORINFOn.DEF, RBBS
  phoenix = 8,      // INFO.BBS
  dorinfo1 = 9,     // DORINFO1.DEF whatever the node (colour raised by one)
  pcboard14 = 10,   // PCBOARD.SYS, the newer layout
  doorSys = 11,     // DOOR.SYS
  spitfire = 12,    // SFDOORS.DAT
  twoAm = 13,       // JUMPER.DAT
  tribbs = 14,      // TRIBBS.SYS
  door32 = 15,      // DOOR32.SYS
};

// The code the session record stores for a type.
constexpr std::uint8_t CodeOf(BbsType type) {
  return static_cast<std::uint8_t>(type);
}
