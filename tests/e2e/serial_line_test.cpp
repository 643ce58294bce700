// A caller on a serial line: DOOR.SYS with COM1:, the device set by
// COMDEVICE to a pty whose master the test holds as the caller's modem. The
// door runs in tmux, the sysop's terminal, which mirrors the caller's screen
// and has the status line and the function keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "tests/e2e/harness.h"
#include "tests/e2e/remote_fixture.h"
#include "tests/e2e/session_steps.h"
#include "tests/support/pty.h"

namespace {

class SerialLine : public RemoteSession {
 protected:
  // The door on COM1 = the pty's slave, in tmux; the caller on the master.
  void Start(TmuxDriver& tmux) {
    line = std::make_unique<TestPty>();
    ASSERT_TRUE(line->Open());
    Configure("BBSTYPE DOORSYS\r\nCOMDEVICE 1 " + line->slavePath + "\r\n");
    WriteFileAt(DropDir() + "/DOOR.SYS", DoorSysText("COM1:", "Ada Heron", 30));
    ASSERT_TRUE(tmux.StartReporting({FenBinary(), "/P" + DropDir()}, dir.Path()));
    caller = std::make_unique<CallerEnd>(line->TakeMaster(), 25, false);
  }

  std::unique_ptr<TestPty> line;
  std::unique_ptr<CallerEnd> caller;
};

TEST_F(SerialLine, MenuRoundAndQuitMirroredOnTheSysopsScreen) {
  TmuxDriver tmux;
  Start(tmux);
  CallerView view(*caller);
  ASSERT_TRUE(PassIntroToMenu(view)) << caller->ScreenText() << tmux.ScreenText();
  ASSERT_TRUE(tmux.WaitForText(menuPrompt, 3000)) << tmux.ScreenText();
  EXPECT_TRUE(ScreensAgree(tmux, *caller));
  // The status line is the sysop's alone.
  EXPECT_NE(tmux.Row(25).find("ADA HERON"), std::string::npos) << tmux.ScreenText();
  EXPECT_NE(tmux.Row(25).find("The Fen v1.0 - Node 1"), std::string::npos);
  EXPECT_EQ(caller->Screen().RowText(25).find_first_not_of(' '), std::string::npos);

  std::string failure;
  const auto outcome = PlayRound(view, RoundEnd::quitKey, failure);
  ASSERT_TRUE(outcome) << failure;
  EXPECT_TRUE(outcome->newHighScore);
  EXPECT_TRUE(ScreensAgree(tmux, *caller));
  ASSERT_TRUE(QuitFromMenu(view)) << caller->ScreenText();
  const auto report = tmux.WaitForExitReport(10000);
  ASSERT_TRUE(report) << tmux.ScreenText();
  EXPECT_EQ(report->code, 0);
  EXPECT_TRUE(report->cooked && report->echo);
  ExpectRecord("ADA", "HERON", 2, outcome->callerScore);
  ExpectLog("quit");
}

// F2 on the sysop's keyboard opens the chat on both screens; each side's
// text in its colour; control sequences the caller types are shown as
// glyphs on the sysop's screen, never acted on.
TEST_F(SerialLine, SysopChatBothWays) {
  TmuxDriver tmux;
  Start(tmux);
  CallerView view(*caller);
  ASSERT_TRUE(PassIntroToMenu(view)) << caller->ScreenText();
  ASSERT_TRUE(tmux.WaitForText(menuPrompt, 3000));
  tmux.SendKeys({"F2"});
  const std::string banner = "The SYSOP wants to chat with you.";
  ASSERT_TRUE(caller->WaitForText(banner, 5000)) << caller->ScreenText();
  ASSERT_TRUE(tmux.WaitForText(banner, 3000)) << tmux.ScreenText();
  tmux.Type("hello");
  ASSERT_TRUE(caller->WaitForText("hello", 5000)) << caller->ScreenText();
  caller->Send("hi");
  ASSERT_TRUE(tmux.WaitForText("hellohi", 5000)) << tmux.ScreenText();
  ASSERT_TRUE(caller->WaitForText("hellohi", 5000)) << caller->ScreenText();
  EXPECT_TRUE(ScreensAgree(tmux, *caller));
  CallerScreen sysop(25, 80);
  tmux.ReadInto(sysop);
  for (const CallerScreen* screen : {&sysop, &caller->Screen()}) {
    const int at = ColumnOf(*screen, 20, "hellohi");
    ASSERT_GT(at, 0) << screen->RowText(20);
    EXPECT_EQ(screen->Cell(at, 20).fore, 11) << "the sysop's text is light cyan";
    EXPECT_EQ(screen->Cell(at + 5, 20).fore, 14) << "the caller's text is yellow";
  }
  // A clear-screen sequence, shift-in, an 8-bit CSI and a bell from the
  // caller: the sysop's screen keeps the menu above the chat.
  caller->Send("\r");
  caller->Send(std::string("\x1b[2J") + "\x0f" + "\x9b" + "2J!\x07");
  ASSERT_TRUE(tmux.WaitForText("2J!", 5000)) << tmux.ScreenText();
  // The door took the caller's bytes as keys and echoed them back: the
  // arrow-like ESC [ 2 makes no key, the rest is echoed as it came.
  const std::string echoed = std::string("J\x0f\x9b") + "2J!";
  ASSERT_TRUE(
      caller->WaitUntil([&] { return caller->Received().find(echoed) != std::string::npos; }, 3000))
      << testing::PrintToString(caller->Received().substr(caller->Received().size() - 60));
  EXPECT_TRUE(tmux.HasText("J\u263c\u00a22J!")) << "shift-in and CSI as their glyphs\n"
                                                << tmux.ScreenText();
  EXPECT_NE(tmux.Row(2).find("T H E   F E N"), std::string::npos) << tmux.ScreenText();
  EXPECT_NE(tmux.Row(13).find("[N] New Game"), std::string::npos) << tmux.ScreenText();
  EXPECT_NE(tmux.Row(25).find("ADA HERON"), std::string::npos) << tmux.ScreenText();
  // ESC from the sysop ends the chat; the menu is drawn again.
  tmux.SendKeys({"Escape"});
  ASSERT_TRUE(caller->WaitUntil([&] { return !caller->HasText(banner); }, 5000))
      << caller->ScreenText();
  ASSERT_TRUE(caller->WaitForText(menuPrompt, 5000));
  ASSERT_TRUE(QuitFromMenu(view)) << caller->ScreenText();
  const auto report = tmux.WaitForExitReport(10000);
  ASSERT_TRUE(report) << tmux.ScreenText();
  EXPECT_EQ(report->code, 0);
}

// The modem hangs up (the pty's master closes) at the menu and in the
// middle of a round.
TEST_F(SerialLine, CarrierLossAtTheMenuAndInARound) {
  for (const bool inRound : {false, true}) {
    SCOPED_TRACE(inRound ? "in a round" : "at the menu");
    TmuxDriver tmux;
    Start(tmux);
    CallerView view(*caller);
    ASSERT_TRUE(PassIntroToMenu(view)) << caller->ScreenText();
    if (inRound) {
      ASSERT_TRUE(StartRound(view)) << caller->ScreenText();
    }
    const int door = tmux.ProgramPid();
    ASSERT_GT(door, 0);
    caller->Close();
    EXPECT_TRUE(EndsWithin(door, 1000)) << tmux.ScreenText();
    const auto report = tmux.WaitForExitReport(5000);
    ASSERT_TRUE(report) << tmux.ScreenText();
    EXPECT_EQ(report->code, 0);
    EXPECT_TRUE(tmux.HasText("Carrier Dropped, returning to BBS.")) << tmux.ScreenText();
    EXPECT_TRUE(ReadStoredRecords(dir.File("DEZADU.DAT")).Whole());
    ExpectLog("carrier lost");
    // The next case starts with a fresh log.
    KillProcessesUnder(dir.Path());
    std::remove(LogPath().c_str());
  }
}

}  // namespace
