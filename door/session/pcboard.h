// PCBOARD.SYS: one 128-byte record, in the newer layout (PCB14, PCB15) or
// the older one (PCB12, with a speed code and Microsoft Binary Format
// minutes). The byte layouts are written out in pcboard.cpp.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "door/session/drop_file_caller.h"

// The parsers, from the file's first bytes; nullopt when they are fewer than
// the 128 of a whole record. ripFlag: the newer layout's flag byte is read
// (PCBoard 15).
std::optional<DropFileCaller> ParsePcboardNew(std::string_view bytes, bool ripFlag);
std::optional<DropFileCaller> ParsePcboardOld(std::string_view bytes);

// The readers: the file in the drop-file directory into the session.
DropFileCaller ReadPcboardNew(const DropFileSource& source);
DropFileCaller ReadPcboardOld(const DropFileSource& source);
// A Microsoft Binary Format single-precision number from its four bytes.
double MbfToDouble(const std::uint8_t bytes[4]);
