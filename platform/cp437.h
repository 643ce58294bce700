// Code page 437 to Unicode, with the PC's glyphs for 0x00..0x1F and 0x7F
// (the smiling faces, arrows, the house) rather than control codes.
#pragma once

#include <cstdint>
#include <string>

// The Unicode code point a CP437 byte shows as.
char32_t Cp437ToUnicode(std::uint8_t byte);
// The UTF-8 bytes of a CP437 byte's glyph.
std::string Cp437ToUtf8(std::uint8_t byte);
