// ShellFixture: a caller's session for the tests of the game above the round
// (the player records, the league, the bulletins, the shell), on top of
// DoorFixture: MARSH WADER with ANSI colour and 30 minutes, who entered at
// the fake clock's start, in a fresh directory that holds DEZADU.DAT. Helpers
// read the local screen's text and colours and compare both screens.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "door/record/door_session.h"
#include "platform/local_console.h"
#include "tests/support/door_fixture.h"
#include "tests/support/screen_cells.h"
#include "tests/support/temp_dir.h"
#include "tests/support/vterm_screen.h"

// The bytes of one DEZADU.DAT record, put together here field by field,
// apart from the code under test.
inline std::string RecordBytes(std::string_view first, std::string_view last, std::uint16_t plays,
                               std::int32_t best, std::string_view date) {
  std::string out;
  auto text = [&out](std::string_view s, std::size_t capacity) {
    out += static_cast<char>(s.size());
    out += s;
    out.append(capacity - s.size(), '\0');
  };
  text(first, 30);
  text(last, 30);
  out += static_cast<char>(plays & 0xFF);
  out += static_cast<char>(plays >> 8);
  const auto score = static_cast<std::uint32_t>(best);
  for (int i = 0; i < 4; ++i) out += static_cast<char>((score >> (8 * i)) & 0xFF);
  out.append(4, '\0');
  text(date, 10);
  return out;
}

// A record file from tests/fixtures/records.
inline std::string FixtureRecords(std::string_view name) {
  const auto path = std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() /
                    "tests/fixtures/records" / name;
  std::ifstream in(path, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) ADD_FAILURE() << "missing fixture " << path;
  return bytes;
}

class ShellFixture : public DoorFixture {
 protected:
  void SetUp() override {
    DoorFixture::SetUp();
    DoorSession session;
    session.programName = "The Fen v1.0";
    session.callerFirstName = "MARSH";
    session.callerLastName = "WADER";
    session.graphicsLevel = 3;
    session.minutesLeft = 30;
    session.entryMs = clock.MonotonicMs();
    UseSession(session);
  }

  // n glyphs of row y from column x.
  static std::string TextAt(int x, int y, int n) { return ConsoleTextAt(x, y, n); }
  static int ForeAt(int x, int y) { return ConsoleForeAt(x, y); }
  static int BackAt(int x, int y) { return ConsoleBackAt(x, y); }
  static bool BlankRow(int y) { return ConsoleRowBlank(y); }

  // Everything sent to the caller so far against rows 1..24 of the local screen.
  ::testing::AssertionResult ScreensAgree() {
    FeedCaller(caller);
    return caller.AgreesWithLocalConsole();
  }

  // The ENTER prompt at column x of row y.
  void ExpectEnterPrompt(int x, int y) {
    EXPECT_EQ(TextAt(x, y, 11), "[= ENTER =]");
    EXPECT_EQ(ForeAt(x, y), 9);
    EXPECT_EQ(ForeAt(x + 3, y), 15);
    EXPECT_EQ(ForeAt(x + 8, y), 9);
  }

  std::string StoredRecords() const { return dir.Read("DEZADU.DAT"); }
  void Store(const std::string& bytes) const { dir.Write("DEZADU.DAT", bytes); }

  TempDir dir;
  ScopedWorkingDirectory inDir{dir.Path()};
  CallerScreen caller;
};
