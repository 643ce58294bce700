#include "platform/local_presenter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>

#include "platform/local_console.h"
#include "platform/local_keyboard.h"
#include "platform/program_end.h"
#include "tests/support/pty.h"
#include "tests/support/session_end_catch.h"
#include "tests/support/vterm_screen.h"

namespace {

class LocalPresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* term = std::getenv("TERM");
    if (term != nullptr) savedTerm_ = term;
    hadTerm_ = term != nullptr;
    setenv("TERM", "xterm-256color", 1);
    ConsoleReset();
    LocalKeyboardClear();
    ASSERT_TRUE(terminal.Open());
  }
  void TearDown() override {
    PresenterClose();
    LocalKeyboardClear();
    if (hadTerm_) {
      setenv("TERM", savedTerm_.c_str(), 1);
    } else {
      unsetenv("TERM");
    }
  }

  // Polls the presenter until n codes have arrived (the pty hands typed keys
  // on asynchronously), then takes them.
  static std::string CodesRead(std::size_t n, int inputFd) {
    std::string codes;
    for (int i = 0; i < 200 && codes.size() < n; ++i) {
      pollfd p{inputFd, POLLIN, 0};
      poll(&p, 1, 10);
      PresenterPollKeys();
      while (LocalCodeQueued()) codes.push_back(static_cast<char>(LocalTakeCode()));
    }
    return codes;
  }

  // The sysop's terminal: what the program writes stays in the pty until
  // the test reads it (a screen is far less than the pty holds).
  TestPty terminal{consoleRows, consoleColumns};

 private:
  std::string savedTerm_;
  bool hadTerm_ = false;
};

TEST_F(LocalPresenterTest, ShowsTheModelsGlyphsAndColours) {
  ConsoleSetAttribute(0x1E);  // yellow on blue
  ConsoleGotoXY(3, 2);
  ConsoleWrite("\xc9\xcd\xbb");  // ╔═╗
  ConsoleSetAttribute(0x8C);     // light red on black, blinking
  ConsoleGotoXY(3, 3);
  ConsoleWrite("\xdb\x01\x1b\x07");  // █ ☺, ESC drawn as ←, and a bell
  ConsoleSetAttribute(0x42);         // green on red
  ConsoleGotoXY(80, 25);
  ConsoleWrite("\xb1");  // ▒ in the last cell, which scrolls the model's window
  ConsoleGotoXY(10, 10);

  ASSERT_TRUE(PresenterOpen(terminal.slave, terminal.slave));
  EXPECT_TRUE(PresenterActive());
  EXPECT_GE(PresenterInputFd(), 0);
  PresenterRepaint();

  CallerScreen screen(consoleRows, consoleColumns);
  const std::string output = terminal.NewOutput();
  screen.FeedUtf8(output);
  EXPECT_EQ(screen.Cell(3, 1).character, U'╔');  // moved up one row by the scroll
  EXPECT_EQ(screen.Cell(4, 1).character, U'═');
  EXPECT_EQ(screen.Cell(5, 1).character, U'╗');
  EXPECT_EQ(screen.Cell(3, 1).fore, 14);
  EXPECT_EQ(screen.Cell(3, 1).back, 1);
  EXPECT_EQ(screen.Cell(3, 2).character, U'█');
  EXPECT_EQ(screen.Cell(4, 2).character, U'☺');
  EXPECT_EQ(screen.Cell(5, 2).character, U'←');
  EXPECT_EQ(screen.Cell(3, 2).fore, 12);
  EXPECT_TRUE(screen.Cell(3, 2).blink);
  EXPECT_EQ(screen.Cell(80, 24).character, U'▒');
  EXPECT_EQ(screen.Cell(80, 24).fore, 2);
  EXPECT_EQ(screen.Cell(80, 24).back, 4);
  EXPECT_TRUE(screen.AgreesWithLocalConsole(consoleRows));
  EXPECT_EQ(screen.CursorX(), 10);
  EXPECT_EQ(screen.CursorY(), 10);
  EXPECT_NE(output.find('\a'), std::string::npos);  // the bell rang
  // The terminal was taken back to its ordinary screen, so that what the door
  // shows last stays in view after it ends.
  const std::size_t lastSwitch = output.rfind("\x1b[?1049");
  ASSERT_NE(lastSwitch, std::string::npos);
  EXPECT_EQ(output.substr(lastSwitch, 8), "\x1b[?1049l");
  // The caller's bytes were never passed through: no raw ESC from the model.
  EXPECT_EQ(output.find("\x1b\x07"), std::string::npos);

  // Nothing changed: no new output.
  PresenterRepaint();
  EXPECT_EQ(terminal.NewOutput(), "");

  // A change, then the close with its last repaint.
  ConsoleGotoXY(1, 12);
  ConsoleSetAttribute(0x0F);
  ConsoleWrite("Carrier lost");
  PresenterClose();
  EXPECT_FALSE(PresenterActive());
  EXPECT_EQ(PresenterInputFd(), -1);
  const std::string closing = terminal.NewOutput();
  screen.FeedUtf8(closing);
  // The line drawn last is on the screen after the close; the terminal's
  // ordinary screen has moved up one row to give the shell its own line.
  EXPECT_EQ(screen.RowText(11).substr(0, 12), "Carrier lost") << closing;
  EXPECT_EQ(screen.CursorY(), consoleRows);
  EXPECT_EQ(screen.CursorX(), 1);
  EXPECT_EQ(closing.find("\x1b[?1049"), std::string::npos);  // no switch at the end
  PresenterClose();                                          // a second close does nothing
}

// The shutdown puts the terminal back last, so that the line the shutdown
// writes just before is on it. While the terminal is taken the local
// keyboard counts as present.
TEST_F(LocalPresenterTest, IsPutBackWithTheShutdownsLastLineOnIt) {
  ResetProgramEnd();
  ASSERT_TRUE(PresenterOpen(terminal.slave, terminal.slave));
  EXPECT_TRUE(LocalKeyboardPresent());
  CallerScreen screen(consoleRows, consoleColumns);
  screen.FeedUtf8(terminal.NewOutput());
  ConsoleGotoXY(1, 5);
  ConsoleWrite("Time used up");
  PresenterClose();
  EXPECT_FALSE(PresenterActive());
  EXPECT_FALSE(LocalKeyboardPresent());
  screen.FeedUtf8(terminal.NewOutput());
  bool shown = false;
  for (int y = 1; y <= consoleRows; ++y)
    shown = shown || screen.RowText(y).starts_with("Time used up");
  EXPECT_TRUE(shown);
  ResetProgramEnd();
}

// Each BEL written since the last repaint is a bell of its own on the
// terminal, a gap apart so that the terminal does not fold them into one;
// a longer burst rings no more than the framed error's four.
TEST_F(LocalPresenterTest, EveryBellRingsApart) {
  ASSERT_TRUE(PresenterOpen(terminal.slave, terminal.slave));
  terminal.NewOutput();
  const struct {
    const char* written;
    std::size_t rung;
  } cases[] = {
      {"\a", 1},
      {"\a\aERROR: Invalid parameter\r\n\a\a", 4},
      {"\a\a\a\a\a\a", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    ConsoleWrite(c.written);
    const auto started = std::chrono::steady_clock::now();
    PresenterRepaint();
    const auto took = std::chrono::steady_clock::now() - started;
    const std::string output = terminal.NewOutput();
    EXPECT_EQ(static_cast<std::size_t>(std::count(output.begin(), output.end(), '\a')), c.rung);
    EXPECT_GE(took, std::chrono::milliseconds(200) * (c.rung - 1));
  }
  // Nothing new: no bell again.
  PresenterRepaint();
  EXPECT_EQ(terminal.NewOutput().find('\a'), std::string::npos);
}

TEST_F(LocalPresenterTest, DecodesKeysAsThePcKeyboardGivesThem) {
  ASSERT_TRUE(PresenterOpen(terminal.slave, terminal.slave));
  const int inputFd = PresenterInputFd();
  // Up, down, left, right, F1, F10, "x", Enter, backspace, é (CP437 0x82).
  const std::string_view typed = "\x1bOA\x1bOB\x1bOD\x1bOC\x1bOP\x1b[21~x\r\x7f\xc3\xa9";
  ASSERT_EQ(write(terminal.master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
  const std::string codes = CodesRead(16, inputFd);
  EXPECT_EQ(codes, std::string("\0H\0P\0K\0M\0;\0Dx\r", 14) + "\b\x82");
}

TEST_F(LocalPresenterTest, RunsHeadlessWithoutATerminal) {
  int pipeFds[2];
  ASSERT_EQ(pipe(pipeFds), 0);
  EXPECT_FALSE(PresenterOpen(pipeFds[0], pipeFds[1]));
  EXPECT_FALSE(PresenterActive());
  EXPECT_EQ(PresenterInputFd(), -1);
  PresenterRepaint();
  PresenterPollKeys();
  PresenterClose();
  close(pipeFds[0]);
  close(pipeFds[1]);
}

TEST_F(LocalPresenterTest, FallsBackToAKnownTerminalType) {
  setenv("TERM", "no-such-terminal-type", 1);
  ASSERT_TRUE(PresenterOpen(terminal.slave, terminal.slave));
  ConsoleWrite("\xdb");
  PresenterRepaint();
  CallerScreen screen(consoleRows, consoleColumns);
  screen.FeedUtf8(terminal.NewOutput());
  EXPECT_EQ(screen.Cell(1, 1).character, U'█');
}

}  // namespace
