// PCBOARD.SYS: one 128-byte record, in the newer layout (PCB14, PCB15) or
// the older one (PCB12, with a speed code and Microsoft Binary Format
// minutes). The byte layouts are written out in pcboard.cpp.
#pragma once

#include <cstdint>

void ReadPcboardNew();
void ReadPcboardOld();
// A Microsoft Binary Format single-precision number from its four bytes.
double MbfToDouble(const std::uint8_t bytes[4]);
