#include "platform/local_line_input.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fake_clock.h"
#include "platform/local_console.h"
#include "platform/local_keyboard.h"
#include "platform/program_end.h"
#include "platform/scripted_keyboard_fixture.h"
#include "tests/support/session_end_catch.h"

namespace {

class LocalLineInputTest : public ScriptedKeyboardTest {
 protected:
  void SetUp() override {
    ConsoleReset();
    ScriptedKeyboardTest::SetUp();
  }

  // Keys typed one at a time, 100 ms apart.
  void Type(const std::string& keys) {
    std::int64_t at = clock.Elapsed();
    for (char key : keys) {
      at += 100;
      clock.At(at, [key] { LocalKeyboardFeed(std::string(1, key)); });
    }
  }
};

TEST_F(LocalLineInputTest, ReadLineEchoesAndEdits) {
  ConsoleWrite(">");
  // "Alder", one backspace of each kind, an arrow (dropped), Escape (dropped), "x", Enter.
  Type(std::string("Alder\b\x7f", 7) + std::string("\0K", 2) + "\x1bx\r");
  EXPECT_EQ(LocalReadLine(255), "Aldx");
  EXPECT_EQ(ConsoleRowText(1).substr(0, 6), ">Aldx ");
  EXPECT_EQ(ConsoleWhereX(), 1);  // a line break ends the line
  EXPECT_EQ(ConsoleWhereY(), 2);
}

TEST_F(LocalLineInputTest, ReadLineKeepsAtMostMaxLengthAndBackspaceStopsAtTheStart) {
  Type("\b\babcdef\n");
  EXPECT_EQ(LocalReadLine(3), "abc");
  EXPECT_EQ(ConsoleRowText(1).substr(0, 4), "abc ");
  Type("\r");
  EXPECT_EQ(LocalReadLine(10), "");
  EXPECT_EQ(ConsoleWhereY(), 3);
}

// A read that no key can ever end (no terminal, or the terminal hung up)
// ends the program as a hang-up, also in the middle of a line; a key
// already waiting is still read.
TEST_F(LocalLineInputTest, AReadWithNoKeyboardLeftEndsTheProgram) {
  for (const bool noTerminal : {true, false}) {
    SCOPED_TRACE(noTerminal ? "no terminal" : "terminal hung up");
    ResetProgramEnd();
    LocalKeyboardScripted(!noTerminal);
    LocalKeyboardFeed("ab");
    if (!noTerminal) clock.At(clock.Elapsed() + 300, [] { NoteHangup(); });
    const std::int64_t start = clock.Elapsed();
    try {
      LocalReadLine(255);
      ADD_FAILURE() << "the read did not end the program";
    } catch (const SessionEnd& end) {
      EXPECT_EQ(SessionEndLine(end), "session end: carrier lost (exit code 0)");
    }
    EXPECT_TRUE(HangupSignalled());
    EXPECT_EQ(ConsoleRowText(ConsoleWhereY()).substr(0, 2), "ab");
    EXPECT_LE(clock.Elapsed() - start, 1300);
    ConsoleReset();
  }
}

}  // namespace
