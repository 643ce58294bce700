// The door's sink: the caller's characters in the form the line takes, which
// may change while the session runs, and nothing sent in a local session.
#include "door/terminal/door_sink.h"

#include <gtest/gtest.h>

#include <string>

#include "door/record/door_session.h"
#include "door/terminal/output.h"
#include "door/terminal/terminal_fixture.h"
#include "tests/support/vterm_screen.h"

namespace {

using DoorSinkTest = TerminalFixture;

TEST_F(DoorSinkTest, Utf8SendsTheGlyphOfBytesAbove127) {
  out.SetEncoding(LineEncoding::utf8);
  SendRaw(out, "\xC9");  // the double-line corner
  EXPECT_EQ(line.TakeSent(), "\xE2\x95\x94");
  SendRaw(out, "\xDB");  // the full block
  EXPECT_EQ(line.TakeSent(), "\xE2\x96\x88");
  std::string ascii(128, '\0');
  for (int byte = 0; byte < 128; ++byte) ascii[byte] = static_cast<char>(byte);
  SendRaw(out, ascii);
  const std::string sent = line.TakeSent();
  ASSERT_EQ(sent.size(), 128u);  // ESC, CR, LF and the rest unchanged
  for (int byte = 0; byte < 128; ++byte) EXPECT_EQ(static_cast<unsigned char>(sent[byte]), byte);
}

TEST_F(DoorSinkTest, TheEncodingCanChangeWhileTheSessionRuns) {
  WriteText(out, "\xB3");
  out.SetEncoding(LineEncoding::utf8);
  // Colour changes and cursor moves are the same bytes in either form.
  SetColours(out, 14, 1);
  MoveCursor(out, 2, 3);
  WriteText(out, "\xB3 x");
  out.SetEncoding(LineEncoding::cp437);
  WriteText(out, "\xB3");
  EXPECT_EQ(line.TakeSent(), "\xB3\x1b[1;33;44m\x1b[3;2f\xE2\x94\x82 x\xB3");
}

// A CP437 terminal and a UTF-8 terminal show the screen the local console
// shows, each fed the bytes its line gets.
TEST_F(DoorSinkTest, EitherTerminalShowsTheLocalScreen) {
  for (const LineEncoding encoding : {LineEncoding::cp437, LineEncoding::utf8}) {
    SCOPED_TRACE(encoding == LineEncoding::utf8 ? "UTF-8" : "CP437");
    Restart();
    out.SetEncoding(encoding);
    ClearScreen(out);
    SetColours(out, colour::yellow, colour::blue);
    MoveCursor(out, 20, 4);
    WriteText(out, "\xC9\xCD\xCD\xBB \xB3 \xDB\xB1 \xAF \x94 \x89");
    SetColours(out, colour::lightGrey + colour::blinking, colour::black);
    WriteLine(out, " \xFE\xF8");
    CallerScreen screen;
    if (encoding == LineEncoding::utf8) {
      screen.FeedUtf8(line.TakeSent());
    } else {
      screen.Feed(line.TakeSent());
    }
    EXPECT_TRUE(screen.AgreesWithLocalConsole());
  }
}

TEST_F(DoorSinkTest, ALocalSessionSendsNothingAndNeverMissesTheCarrier) {
  ChangeSession([](DoorSession& s) { s.localMode = true; });
  line.DropCarrier();
  SendRaw(out, "\x1b[?25l");
  WriteText(out, "still here");
  EXPECT_EQ(line.sent, "");
  EXPECT_EQ(RowPart(1, 1, 10), "still here");
}

}  // namespace
