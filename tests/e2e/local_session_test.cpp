// A local session in a real terminal: thefen run by the sysop in tmux, with
// no BBS behind it. The menu's screens, a round, the record file, and the
// terminal put back however the door ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "tests/e2e/harness.h"
#include "tests/e2e/record_reader.h"
#include "tests/e2e/session_steps.h"
#include "tests/e2e/tmux_driver.h"
#include "tests/support/temp_dir.h"

namespace {

class LocalSession : public ::testing::Test {
 protected:
  void TearDown() override { KillProcessesUnder(dir.Path()); }

  // thefen in the temporary directory, in a fresh tmux session.
  void StartDoor(TmuxDriver& tmux, const std::vector<std::string>& args = {}) {
    std::vector<std::string> argv = {FenBinary()};
    argv.insert(argv.end(), args.begin(), args.end());
    ASSERT_TRUE(tmux.StartReporting(argv, dir.Path()));
  }

  // The door's end as the terminal shows it: its exit code, and the
  // terminal back in its ordinary modes, on the ordinary screen, with a
  // visible cursor.
  void ExpectTerminalPutBack(TmuxDriver& tmux, int expectedCode) {
    const auto report = tmux.WaitForExitReport(10000);
    ASSERT_TRUE(report) << tmux.ScreenText();
    EXPECT_EQ(report->code, expectedCode);
    EXPECT_TRUE(report->cooked) << "canonical mode not restored";
    EXPECT_TRUE(report->echo) << "echo not restored";
    EXPECT_EQ(tmux.Format("#{alternate_on}"), "0");
    EXPECT_EQ(tmux.Format("#{cursor_flag}"), "1");
  }

  TempDir dir;
};

TEST_F(LocalSession, MenuScreensAndQuitThenAWholeRoundOnTheNextRun) {
  {
    TmuxDriver tmux;
    TmuxView view(tmux);
    StartDoor(tmux);
    // No configuration file: the door says so, then asks for a name.
    EXPECT_TRUE(tmux.WaitForText("ERROR: Configuration file, DEZADU.CTL, is missing!", 3000))
        << tmux.ScreenText();
    ASSERT_TRUE(LogOnLocally(view, "Mary Marsh")) << tmux.ScreenText();
    ASSERT_TRUE(PassIntroToMenu(view)) << tmux.ScreenText();
    for (const char* text : {"T H E   F E N", "Who can eat the most flies?!", "[N] New Game",
                             "[I] Instructions", "[H] High Scores", "[Q] Quit to BBS"}) {
      EXPECT_TRUE(tmux.HasText(text)) << text << "\n" << tmux.ScreenText();
    }
    // The status line, the sysop's alone, on the last row.
    EXPECT_NE(tmux.Row(25).find("MARY MARSH"), std::string::npos) << tmux.ScreenText();
    EXPECT_NE(tmux.Row(25).find("The Fen v1.0 - Node 1"), std::string::npos);

    view.Type("i");
    ASSERT_TRUE(tmux.WaitForText("GOAL:", 5000)) << tmux.ScreenText();
    EXPECT_TRUE(tmux.HasText("Each round lasts 60 seconds."));
    view.Enter();
    ASSERT_TRUE(tmux.WaitForText(menuPrompt, 5000)) << tmux.ScreenText();

    view.Type("H");
    ASSERT_TRUE(tmux.WaitForText("T H E   F E N   H I G H   S C O R E S", 5000))
        << tmux.ScreenText();
    EXPECT_TRUE(tmux.HasText("(no scores yet)"));
    view.Enter();
    ASSERT_TRUE(tmux.WaitForText(menuPrompt, 5000)) << tmux.ScreenText();

    ASSERT_TRUE(QuitFromMenu(view)) << tmux.ScreenText();
    ExpectTerminalPutBack(tmux, 0);
  }
  StoredRecords records = ReadStoredRecords(dir.File("DEZADU.DAT"));
  ASSERT_EQ(records.bytes, recordSize);
  ASSERT_EQ(records.players.size(), 1u);
  EXPECT_EQ(records.players[0].firstName, "MARY");
  EXPECT_EQ(records.players[0].lastName, "MARSH");
  EXPECT_EQ(records.players[0].playCount, 1);
  EXPECT_EQ(records.players[0].bestScore, 0);
  EXPECT_EQ(records.players[0].bestDate, "");

  // The second run plays a whole round, with the smallest frame delay.
  dir.Write("DELAY.TXT", fastFrames);
  RoundOutcome outcome;
  {
    TmuxDriver tmux;
    TmuxView view(tmux);
    StartDoor(tmux);
    ASSERT_TRUE(LogOnLocally(view, "mary marsh")) << tmux.ScreenText();
    ASSERT_TRUE(PassIntroToMenu(view)) << tmux.ScreenText();
    std::string failure;
    const auto played = PlayRound(view, RoundEnd::timeUp, failure);
    ASSERT_TRUE(played) << failure;
    outcome = *played;
    ASSERT_TRUE(QuitFromMenu(view)) << tmux.ScreenText();
    ExpectTerminalPutBack(tmux, 0);
  }
  // A stored best of 0 is matched by any score.
  EXPECT_TRUE(outcome.newHighScore);
  records = ReadStoredRecords(dir.File("DEZADU.DAT"));
  ASSERT_EQ(records.bytes, recordSize);
  const auto mary = records.Find("MARY", "MARSH");
  ASSERT_TRUE(mary);
  // One save for the quit of the first run; one for the round and one for
  // the quit of the second.
  EXPECT_EQ(mary->playCount, 3);
  if (outcome.callerScore > 0) {
    EXPECT_EQ(mary->bestScore, outcome.callerScore);
    EXPECT_EQ(mary->bestDate, TodayAsStored());
  } else {
    EXPECT_EQ(mary->bestScore, 0);
    EXPECT_EQ(mary->bestDate, "");
  }
}

// Started as `make play` starts it, from a shell whose lines fill a
// terminal wider than the door's screen: none of them stays in view once
// the door has the terminal.
TEST_F(LocalSession, NothingOfTheShellStaysOnTheScreen) {
  TmuxDriver tmux(30, 100);
  const std::string shell =
      "i=0; while [ $i -lt 40 ]; do i=$((i + 1)); "
      "printf 'SHELL TEXT %02d %084d\\n' $i 0; done; exec \"$1\"";
  ASSERT_TRUE(tmux.StartReporting({"/bin/sh", "-c", shell, "shell", FenBinary()}, dir.Path()));
  for (const char* screen :
       {"ERROR: Configuration file, DEZADU.CTL, is missing!", "Please enter your name below"}) {
    ASSERT_TRUE(tmux.WaitForText(screen, 5000)) << tmux.ScreenText();
    EXPECT_FALSE(tmux.HasText("SHELL TEXT")) << screen << "\n" << tmux.ScreenText();
    EXPECT_FALSE(tmux.HasText("0000")) << screen << "\n" << tmux.ScreenText();
  }
}

// However the door is stopped from the sysop's side, the terminal is put
// back and the record file stays whole.
TEST_F(LocalSession, TerminalPutBackAfterEjectInterruptAndHangUp) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;  // sent with send-keys; empty: SIGHUP
    const char* lastLine;           // what the door leaves on the screen
  };
  const Case cases[] = {
      {"F10", {"F10"}, "The SYSOP has terminated the game and is returning you to the BBS!"},
      {"Ctrl-C", {"C-c"}, nullptr},
      {"SIGHUP", {}, "Carrier Dropped, returning to BBS."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir run;
    TmuxDriver tmux;
    TmuxView view(tmux);
    ASSERT_TRUE(tmux.StartReporting({FenBinary()}, run.Path()));
    ASSERT_TRUE(LogOnLocally(view, "Sam Sedge")) << tmux.ScreenText();
    ASSERT_TRUE(PassIntroToMenu(view)) << tmux.ScreenText();
    if (c.keys.empty()) {
      const int door = tmux.ProgramPid();
      ASSERT_GT(door, 0);
      ASSERT_EQ(kill(door, SIGHUP), 0);
    } else {
      tmux.SendKeys(c.keys);
    }
    ExpectTerminalPutBack(tmux, 0);
    if (c.lastLine != nullptr) {
      EXPECT_TRUE(tmux.HasText(c.lastLine)) << tmux.ScreenText();
    }
    const StoredRecords records = ReadStoredRecords(run.File("DEZADU.DAT"));
    EXPECT_TRUE(records.Whole()) << records.bytes;
    EXPECT_TRUE(records.Find("SAM", "SEDGE"));
    KillProcessesUnder(run.Path());
  }
}

// The sysop's terminal goes away in the middle of a round: a hang-up
// signal, or the terminal itself closing. The door must not play on.
TEST_F(LocalSession, HangUpDuringARoundEndsTheDoor) {
  for (const bool closeTerminal : {false, true}) {
    SCOPED_TRACE(closeTerminal ? "terminal closed" : "SIGHUP");
    TempDir run;
    auto tmux = std::make_unique<TmuxDriver>();
    TmuxView view(*tmux);
    ASSERT_TRUE(tmux->StartReporting({FenBinary()}, run.Path()));
    ASSERT_TRUE(LogOnLocally(view, "Sam Sedge")) << tmux->ScreenText();
    ASSERT_TRUE(PassIntroToMenu(view)) << tmux->ScreenText();
    ASSERT_TRUE(StartRound(view)) << tmux->ScreenText();
    const int door = tmux->ProgramPid();
    ASSERT_GT(door, 0);
    if (closeTerminal) {
      tmux.reset();  // kills the server: the pane's terminal is hung up
    } else {
      ASSERT_EQ(kill(door, SIGHUP), 0);
    }
    EXPECT_TRUE(EndsWithin(door, 1000)) << "the door plays on after its terminal hung up";
    if (!closeTerminal) {
      const auto report = tmux->WaitForExitReport(3000);
      ASSERT_TRUE(report) << tmux->ScreenText();
      EXPECT_EQ(report->code, 0);
      EXPECT_TRUE(report->cooked && report->echo);
      // The notice is written where the round's drawing left the cursor: on
      // row 2 when the frame drew the score line last (once a second). The
      // sysop's terminal of 25 rows then scrolls the top two rows off, with
      // the line break that puts the prompt below the door's last row and
      // the report's own line; the notice is in the pane's history then.
      EXPECT_TRUE(tmux->HasTextSinceStart("Carrier Dropped, returning to BBS."))
          << tmux->ScreenText();
    }
    KillProcessesUnder(run.Path());
    const StoredRecords records = ReadStoredRecords(run.File("DEZADU.DAT"));
    EXPECT_TRUE(records.Whole()) << records.bytes;
  }
}

// A BBS that writes a local DOOR.SYS (COM0:) in lower case, into a drop-file
// directory whose name has capitals: the caller's name comes from the file.
TEST_F(LocalSession, LocalDoorSysFromAMixedCaseDirectory) {
  dir.Write("DEZADU.CTL", "BBSTYPE DOORSYS\r\n");
  const std::string dropDir = dir.Path() + "/Nodes/Node1";
  std::filesystem::create_directories(dropDir);
  std::string doorSys = "COM0:\r\n0\r\n8\r\n1\r\n0\r\nY\r\nY\r\nY\r\nY\r\nReed Warbler\r\n";
  for (int line = 11; line <= 18; ++line) doorSys += (line == 15 ? "30" : "") + std::string("\r\n");
  doorSys += "45\r\nGR\r\n25\r\n";
  {
    std::ofstream out(dropDir + "/door.sys", std::ios::binary);
    out << doorSys;
  }
  TmuxDriver tmux;
  TmuxView view(tmux);
  StartDoor(tmux, {"/P" + dir.Path() + "/Nodes/Node1", "/N3"});
  ASSERT_TRUE(PassIntroToMenu(view)) << tmux.ScreenText();
  EXPECT_NE(tmux.Row(25).find("REED WARBLER"), std::string::npos) << tmux.ScreenText();
  EXPECT_NE(tmux.Row(25).find("The Fen v1.0 - Node 3"), std::string::npos) << tmux.ScreenText();
  // 45 minutes from the drop file, counting down.
  EXPECT_TRUE(tmux.Row(25).find("45:00") != std::string::npos ||
              tmux.Row(25).find("44:5") != std::string::npos)
      << tmux.Row(25);
  ASSERT_TRUE(QuitFromMenu(view)) << tmux.ScreenText();
  ExpectTerminalPutBack(tmux, 0);
  const StoredRecords records = ReadStoredRecords(dir.File("DEZADU.DAT"));
  ASSERT_EQ(records.players.size(), 1u);
  EXPECT_EQ(records.players[0].firstName, "REED");
  EXPECT_EQ(records.players[0].lastName, "WARBLER");
  EXPECT_EQ(records.players[0].playCount, 1);
}

}  // namespace
