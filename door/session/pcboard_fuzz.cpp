// Fuzzes both PCBOARD.SYS layouts. The first input byte picks the layout
// (PCB12, PCB14 or PCB15); the rest is written as PCBOARD.SYS. A record of
// 128 bytes or more must be read without ending the program; a shorter one
// must end it with the framed error and exit code 0.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "door/record/door_session.h"
#include "door/session/drop_files.h"
#include "tests/support/fuzz_support.h"

namespace {

const std::uint8_t pcboardTypes[] = {4, 6, 10};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  StartFuzzCase();

  const std::size_t recordBytes = size - 1;
  {
    std::ofstream out(FuzzDirectory() / "PCBOARD.SYS", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(recordBytes));
  }

  doorSession.bbsType = pcboardTypes[data[0] % std::size(pcboardTypes)];
  doorSession.dropFilePath = FuzzDirectory().string() + "/";
  bool ended = false;
  try {
    ReadDropFile();
  } catch (const ProgramEnded& end) {
    if (end.code != 0) __builtin_trap();
    ended = true;
  }
  if (ended != (recordBytes < 128)) __builtin_trap();
  if (!ended) {
    if (doorSession.graphicsLevel != 1 && doorSession.graphicsLevel != 3 &&
        doorSession.graphicsLevel != 5) {
      __builtin_trap();
    }
    if (doorSession.bbsType == 4 &&
        (doorSession.minutesLeft < 0 || doorSession.minutesLeft > 255)) {
      __builtin_trap();
    }
  }
  return 0;
}
