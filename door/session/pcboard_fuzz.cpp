// Fuzzes both PCBOARD.SYS parsers. The first input byte picks the layout
// (the older one, the newer with the RIP flag, the newer without); the rest is the
// file's bytes. 128 bytes or more must give a caller; fewer must give none
// (the reader then ends the session with the framed error).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "door/session/pcboard.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const int layout = data[0] % 3;
  const std::optional<DropFileCaller> caller =
      layout == 0 ? ParsePcboardOld(bytes) : ParsePcboardNew(bytes, layout == 1);
  if (caller.has_value() != (bytes.size() >= 128)) __builtin_trap();
  if (caller) {
    if (caller->graphicsLevel != 1 && caller->graphicsLevel != 3 && caller->graphicsLevel != 5) {
      __builtin_trap();
    }
    if (layout == 0 && (caller->minutesLeft < 0 || caller->minutesLeft > 255)) __builtin_trap();
  }
  return 0;
}
