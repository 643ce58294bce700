// Support for the fuzz targets: one private directory for the whole fuzzing
// run (removed at exit), and a fresh door for each input, whose end (a
// thrown SessionEnd) the target catches. Header-only, so a fuzz target
// links only the layer it fuzzes.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "door/record/door_session.h"
#include "platform/clock.h"
#include "platform/fake_clock.h"
#include "platform/local_console.h"
#include "platform/program_end.h"

namespace fuzz_support {

// Kept as plain characters, so that it outlives every static object.
inline char directoryText[4096];

inline void RemoveDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(directoryText, ignored);
}

}  // namespace fuzz_support

// The run's private directory, made on first use.
inline std::filesystem::path FuzzDirectory() {
  using namespace fuzz_support;
  if (directoryText[0] == 0) {
    std::random_device random;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("fen-fuzz-" + std::to_string(random())))
            .string();
    std::filesystem::create_directories(path);
    path.copy(directoryText, sizeof directoryText - 1);
    std::atexit(RemoveDirectory);
  }
  return directoryText;
}

// A fresh session, console and program end, on a fake clock.
inline void StartFuzzCase() {
  static FakeClock clock;
  UseClock(&clock);
  ResetProgramEnd();
  WritableSession() = DoorSession{};
  ConsoleReset();
}
