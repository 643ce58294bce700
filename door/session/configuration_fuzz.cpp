// Fuzzes the configuration reader: the input is written as the
// configuration file and read with ReadConfiguration, its fault reported as
// start-up reports it. Whatever the bytes, the reader either gives a BBS type
// it knows or ends the door with exit code 0 after the framed "Invalid
// parameter". The framed
// error also goes to the door log, which could name any file: the word
// LOGFILE is spelt out of the input, in any letter case, before it is read.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "door/record/door_configuration.h"
#include "door/session/configuration.h"
#include "tests/support/fuzz_support.h"

namespace {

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
  StartFuzzCase();

  std::string text(reinterpret_cast<const char*>(data), size);
  DisarmLogFile(text);
  const std::filesystem::path file = FuzzDirectory() / "DEZADU.CTL";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }

  DoorConfiguration configuration;
  try {
    const ConfigurationRead read = ReadConfiguration(file.string(), CommandLine{});
    configuration = read.configuration;
    ReportConfigurationFault(read);
  } catch (const SessionEnd& ended) {
    // Only an invalid parameter ends the reading, always with code 0.
    if (ended.reason != EndReason::invalidConfiguration || ended.exitCode != 0) __builtin_trap();
    if (ConsoleRowText(1).rfind("ERROR: Invalid parameter", 0) != 0) __builtin_trap();
    return 0;
  }
  if (!KnownBbsType(configuration.bbsType)) __builtin_trap();
  if (localConsole.bellsRung != 0) __builtin_trap();  // the file was there
  return 0;
}
