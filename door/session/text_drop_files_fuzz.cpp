// Fuzzes the text drop-file parsers. The first input byte picks the format;
// the rest is split into lines at LF (a CR before it dropped) as the file
// reader does, parsed, and taken into a session with the after-steps.
// Whatever the bytes, a parser must fill the session within its members'
// widths and never read outside a line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "door/record/door_session.h"
#include "door/session/drop_file_caller.h"
#include "door/session/text_drop_files.h"
#include "platform/printable_text.h"
#include "tests/support/fuzz_support.h"

namespace {

struct TextFormat {
  const char* name;
  DropFileCaller (*parse)(const DropFileLines& lines);
};

// In the order the seed corpus picks them by its first byte.
const TextFormat textFormats[] = {
    {"DORINFO, QuickBBS", [](const DropFileLines& lines) { return ParseDorinfo(lines, true); }},
    {"DORINFO, RBBS", [](const DropFileLines& lines) { return ParseDorinfo(lines, false); }},
    {"DORINFO1.DEF", [](const DropFileLines& lines) { return ParseDorinfo(lines, true); }},
    {"CHAIN.TXT", ParseChainTxt},
    {"INFO.BBS", ParseInfoBbs},
    {"DOOR.SYS", ParseDoorSys},
    {"SFDOORS.DAT", ParseSfdoorsDat},
    {"JUMPER.DAT", ParseJumperDat},
    {"TRIBBS.SYS", ParseTribbsSys},
    {"DOOR32.SYS", ParseDoor32Sys},
};

DropFileLines LinesOf(std::string_view bytes) {
  DropFileLines lines;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    std::string line(bytes.substr(0, end));
    if (end != std::string_view::npos && !line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  StartFuzzCase();

  const TextFormat& format = textFormats[data[0] % std::size(textFormats)];
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  DoorSession session;
  try {
    TakeCaller(session, format.parse(LinesOf(bytes)));
  } catch (const SessionEnd&) {
    __builtin_trap();  // parsing never ends the program
  }
  if (session.minutesLeft > static_cast<std::int32_t>(session.configuration.maxTime)) {
    __builtin_trap();
  }
  // Whatever the file holds, the caller's name holds no control byte.
  for (const std::string_view name :
       {session.callerFirstName.View(), session.callerLastName.View()}) {
    for (const char c : name) {
      if (!IsPrintableByte(c)) __builtin_trap();
    }
  }
  return 0;
}
