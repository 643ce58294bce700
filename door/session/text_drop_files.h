// The parsers of the text drop files: DORINFOn.DEF (QuickBBS, RBBS and the
// DORINFO1 form), INFO.BBS (Phoenix), CHAIN.TXT (WWIV), DOOR.SYS, SFDOORS.DAT
// (Spitfire), JUMPER.DAT (2AM), TRIBBS.SYS and DOOR32.SYS. Each takes the
// lines its BBS writes, by number; lines it does not name are skipped, and
// lines past the end read as empty.
#pragma once

#include <string>
#include <vector>

#include "door/session/drop_file_caller.h"

using DropFileLines = std::vector<std::string>;

// colourBoost: the graphics level is raised by one (QuickBBS, DORINFO1, or
// COLOR1 in the configuration).
DropFileCaller ParseDorinfo(const DropFileLines& lines, bool colourBoost);
DropFileCaller ParseInfoBbs(const DropFileLines& lines);
DropFileCaller ParseChainTxt(const DropFileLines& lines);
DropFileCaller ParseDoorSys(const DropFileLines& lines);
DropFileCaller ParseSfdoorsDat(const DropFileLines& lines);
DropFileCaller ParseJumperDat(const DropFileLines& lines);
DropFileCaller ParseTribbsSys(const DropFileLines& lines);
DropFileCaller ParseDoor32Sys(const DropFileLines& lines);

// The DORINFO file of a node: 1 to 9 as the digit, 10 to 35 as one letter
// (A to Z), and 0 or 36 and up as the decimal number ("DORINFOA.DEF").
std::string DorinfoFileName(unsigned node);
