// Fuzzes the configuration reader: the input is written as the
// configuration file and read with ReadConfiguration. Whatever the bytes,
// the reader either fills the session with a BBS type it knows or ends the
// door with exit code 0 after the framed "Invalid parameter". The framed
// error also goes to the door log, which could name any file: the word
// LOGFILE is spelt out of the input, in any letter case, before it is read.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "door/session/configuration.h"
#include "door/session/door_session.h"
#include "platform/fake_clock.h"
#include "platform/local_console.h"
#include "platform/program_end.h"
#include "serial/serial_port.h"

namespace {

[[noreturn]] void ThrowProgramEnded(int code) {
  throw ProgramEnded{code};
}

// One directory for the whole run, removed at exit.
const std::filesystem::path& FuzzDirectory() {
  static const std::filesystem::path directory = [] {
    std::random_device random;
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("fen-config-fuzz-" + std::to_string(random()));
    std::filesystem::create_directories(path);
    return path;
  }();
  static const struct Remover {
    ~Remover() {
      std::error_code ignored;
      std::filesystem::remove_all(directory, ignored);
    }
  } remover;
  return directory;
}

// Every "LOGFILE" (any letter case) loses its last letter's meaning, so no
// line of the input can name a door log.
void DisarmLogFile(std::string& text) {
  constexpr std::string_view word = "LOGFILE";
  for (std::size_t i = 0; i + word.size() <= text.size(); ++i) {
    std::size_t matched = 0;
    while (matched < word.size() && (text[i + matched] & ~0x20) == word[matched]) {
      ++matched;
    }
    if (matched == word.size()) text[i + word.size() - 1] = 'X';
  }
}

bool KnownBbsType(std::uint8_t code) {
  return code == 1 || (code >= 3 && code <= 15);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FakeClock clock;
  UseClock(&clock);
  ResetProgramEnd();
  SetProgramEndHook(ThrowProgramEnded);
  ResetDoorSession();
  ConsoleReset();
  keepPortOnExit = false;

  std::string text(reinterpret_cast<const char*>(data), size);
  DisarmLogFile(text);
  const std::filesystem::path file = FuzzDirectory() / "DEZADU.CTL";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }

  try {
    ReadConfiguration(file.string());
  } catch (const ProgramEnded& ended) {
    // Only an invalid parameter ends the reading, always with code 0.
    if (ended.code != 0) __builtin_trap();
    if (ConsoleRowText(1).rfind("ERROR: Invalid parameter", 0) != 0) __builtin_trap();
    return 0;
  }
  if (!KnownBbsType(doorSession.bbsType)) __builtin_trap();
  if (localConsole.bellsRung != 0) __builtin_trap();  // the file was there
  return 0;
}
