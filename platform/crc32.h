// CRC-32 as zlib and PKZIP compute it (reflected polynomial 0xEDB88320,
// start 0xFFFFFFFF, final inversion): the checksum that files carried by
// other programs (mailers, archivers) are checked with.
#pragma once

#include <cstdint>
#include <string_view>

std::uint32_t Crc32(std::string_view bytes);
