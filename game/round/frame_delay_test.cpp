#include <gtest/gtest.h>

#include <string>

#include "game/round/round_loop.h"
#include "tests/support/temp_dir.h"

namespace {

TEST(FrameDelay, SpeedFigureFromTheFirstLine) {
  struct {
    const char* name;
    const char* contents;  // nullptr: no file at all
    int delayMs;
  } cases[] = {
      {"DELAY.TXT", "20000\r\n", 80},        // the default pace
      {"DELAY.TXT", "2500\n", 10},           // exactly 10
      {"DELAY.TXT", "100\n", 10},            // 0.4 rounds to 0, raised to 10
      {"DELAY.TXT", "32767", 131},           // the largest 16-bit figure
      {"DELAY.TXT", "0\n", 80},              // not a speed
      {"DELAY.TXT", "-5\n", 80},             // negative
      {"DELAY.TXT", "fast\n", 80},           // letters
      {"DELAY.TXT", "20000 \n", 80},         // a blank after the number
      {"DELAY.TXT", "", 80},                 // an empty file
      {"DELAY.TXT", "  12500\n9999\n", 50},  // leading blanks; only the first line counts
      {"DELAY.TXT", "$4E20\n", 80},          // hexadecimal 20000
      {"DELAY.TXT", "70000\n", 18},          // its low 16 bits, 4464
      {"DELAY.TXT", "65536\n", 80},          // low 16 bits 0
      {"DELAY.TXT", "30000\n", 120},         // 120 ms
      {"delay.txt", "5000\n", 20},           // written in lower case by the sysop
      {"DELAY.TXT", nullptr, 80},            // no file
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.name << " " << (c.contents != nullptr ? c.contents : "(none)"));
    TempDir dir;
    ScopedWorkingDirectory inDir(dir.Path());
    if (c.contents != nullptr) dir.Write(c.name, c.contents);
    EXPECT_EQ(LoadFrameDelay(), c.delayMs);
  }
}

}  // namespace
