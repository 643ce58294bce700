// The one table of the BBS types: the BBSTYPE keyword that selects each, the
// drop file the door log names, and the reader that returns its caller. The configuration reader,
// start-up's log line and the drop-file dispatch all look types up here.
#pragma once

#include <cstdint>
#include <string_view>

#include "door/record/bbs_type.h"
#include "door/record/door_configuration.h"
#include "door/session/drop_file_caller.h"

struct BbsTypeEntry {
  BbsType type;
  std::string_view keyword;   // BBSTYPE's value; empty: reached only by a switch
  std::string_view dropFile;  // as the door log names it ("DORINFO": the node's file)
  // Reads the drop file or runs the local session.
  DropFileCaller (*read)(const DropFileSource& source);
};

// The entry of a stored code, nullptr when no type has it.
const BbsTypeEntry* BbsTypeOfCode(std::uint8_t code);
// The entry BBSTYPE's value (upper case) selects, nullptr when none does.
const BbsTypeEntry* BbsTypeOfKeyword(std::string_view keyword);
// The configuration's type as the enumeration.
BbsType BbsTypeOf(const DoorConfiguration& configuration);
