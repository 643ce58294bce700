#include "door/session/bbs_types.h"

#include <array>

#include "door/session/drop_file_readers.h"
#include "door/session/local_logon.h"
#include "door/session/pcboard.h"

namespace {

constexpr std::array<BbsTypeEntry, 15> bbsTypes = {{
    {BbsType::maintenance, "", "maintenance", MaintenanceSession},
    {BbsType::localLogon, "LOCAL", "local logon", LocalLogon},
    {BbsType::quick, "QUICK", "DORINFO", ReadDorinfo},
    {BbsType::pcboard12, "PCB12", "PCBOARD.SYS", ReadPcboardOld},
    {BbsType::wwiv, "WWIV", "CHAIN.TXT", ReadChainTxt},
    {BbsType::pcboard15, "PCB15", "PCBOARD.SYS", ReadPcboardNew},
    {BbsType::rbbs, "RBBS", "DORINFO", ReadDorinfo},
    {BbsType::phoenix, "PHOENIX", "INFO.BBS", ReadInfoBbs},
    {BbsType::dorinfo1, "DORINFO1", "DORINFO1.DEF", ReadDorinfo},
    {BbsType::pcboard14, "PCB14", "PCBOARD.SYS", ReadPcboardNew},
    {BbsType::doorSys, "DOORSYS", "DOOR.SYS", ReadDoorSys},
    {BbsType::spitfire, "SPITFIRE", "SFDOORS.DAT", ReadSfdoorsDat},
    {BbsType::twoAm, "2AM", "JUMPER.DAT", ReadJumperDat},
    {BbsType::tribbs, "TRIBBS", "TRIBBS.SYS", ReadTribbsSys},
    {BbsType::door32, "DOOR32", "DOOR32.SYS", ReadDoor32Sys},
}};

}  // namespace

const BbsTypeEntry* BbsTypeOfCode(std::uint8_t code) {
  for (const BbsTypeEntry& entry : bbsTypes) {
    if (CodeOf(entry.type) == code) return &entry;
  }
  return nullptr;
}

const BbsTypeEntry* BbsTypeOfKeyword(std::string_view keyword) {
  if (keyword.empty()) return nullptr;
  for (const BbsTypeEntry& entry : bbsTypes) {
    if (entry.keyword == keyword) return &entry;
  }
  return nullptr;
}

BbsType BbsTypeOf(const DoorConfiguration& configuration) {
  return static_cast<BbsType>(configuration.bbsType);
}
