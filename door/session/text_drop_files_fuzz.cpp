// Fuzzes the text drop-file readers. The first input byte picks the format
// (and for DORINFO the node); the rest is written as that format's drop file
// and read through ReadDropFile, after-steps included. Whatever the bytes,
// a reader must fill the session within its members' widths and never read
// outside a line.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "door/record/door_session.h"
#include "door/session/drop_files.h"
#include "tests/support/fuzz_support.h"

namespace {

struct TextFormat {
  std::uint8_t bbsType;
  const char* fileName;
};

const TextFormat textFormats[] = {
    {3, "DORINFO1.DEF"}, {7, "DORINFO1.DEF"}, {9, "DORINFO1.DEF"}, {5, "chain.txt"},
    {8, "info.bbs"},     {11, "DOOR.SYS"},    {12, "SFDOORS.DAT"}, {13, "JUMPER.DAT"},
    {14, "TRIBBS.SYS"},  {15, "DOOR32.SYS"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  StartFuzzCase();

  const TextFormat& format = textFormats[data[0] % std::size(textFormats)];
  for (const auto& entry : std::filesystem::directory_iterator(FuzzDirectory())) {
    std::filesystem::remove(entry.path());
  }
  {
    std::ofstream out(FuzzDirectory() / format.fileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }

  doorSession.bbsType = format.bbsType;
  doorSession.dropFilePath = FuzzDirectory().string() + "/";
  try {
    ReadDropFile();
  } catch (const ProgramEnded&) {
    __builtin_trap();  // the file is there: nothing in it may end the program
  }
  if (doorSession.minutesLeft > static_cast<std::int32_t>(doorSession.maxTime)) __builtin_trap();
  if (doorSession.ansiCapable != (doorSession.graphicsLevel >= 3)) __builtin_trap();
  return 0;
}
