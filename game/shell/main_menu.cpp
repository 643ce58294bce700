#include "game/shell/main_menu.h"

#include <cstdint>
#include <string>

#include "door/record/door_log.h"
#include "door/record/door_session.h"
#include "door/session/startup.h"
#include "door/terminal/key_input.h"
#include "door/terminal/output.h"
#include "game/league/league_page.h"
#include "game/records/high_scores.h"
#include "game/records/player_record.h"
#include "game/round/round_loop.h"
#include "game/round/round_result.h"
#include "game/screen/enter_prompt.h"
#include "game/screen/plain_screen.h"
#include "game/shell/instructions.h"
#include "game/shell/shutdown_screen.h"
#include "game/shell/title_screens.h"
#include "platform/colours.h"
#include "platform/program_end.h"
#include "platform/text_case.h"

namespace {

struct MenuChoice {
  int row;
  std::string_view key;
  std::string_view label;
};

constexpr MenuChoice menuChoices[] = {
    {13, "N", "] New Game"},
    {15, "I", "] Instructions"},
    {17, "H", "] High Scores"},
    {19, "Q", "] Quit to BBS"},
};

void DrawMenuBox() {
  SetForeground(colour::darkGrey);
  MoveCursor(22, 11);
  WriteText("\xC9" + std::string(34, '\xCD') + "\xBB");
  for (int y = 12; y <= 20; ++y) {
    MoveCursor(22, y);
    WriteText("\xBA");
    MoveCursor(57, y);
    WriteText("\xBA");
  }
  MoveCursor(22, 21);
  WriteText("\xC8" + std::string(34, '\xCD') + "\xBC");
}

void DrawMenuChoices() {
  for (const MenuChoice& choice : menuChoices) {
    MoveCursor(29, choice.row);
    SetForeground(colour::lightGreen);
    WriteText("\x94");
    SetForeground(colour::darkGrey);
    WriteText(" [");
    SetForeground(colour::lightCyan);
    WriteText(choice.key);
    SetForeground(colour::darkGrey);
    WriteText(choice.label);
  }
}

std::uint8_t ReadMenuKey() {
  std::uint8_t key = 0;
  while (key == 0) key = ReadKey();
  return static_cast<std::uint8_t>(UpperCased(static_cast<char>(key)));
}

// Set from the start of a round until its save: a session that the door
// ends in between (carrier lost, time used up, eject) still saves the
// round's score so far on the way out, before the line is closed. An idle
// time-out saves nothing: a caller who walked away gets neither the result
// nor the save. The round loop keeps roundStanding up to date after every
// frame; it lives here, where the shutdown routine (which takes no
// parameters) reaches it, and outlives RunRound however that is left.
bool roundUnsaved = false;
RoundResult roundStanding;

void SaveUnsavedRound() {
  if (!roundUnsaved || EndReason() == "idle time-out") return;
  roundUnsaved = false;  // a save that faults is not tried again
  SavePlayerRecord(roundStanding.callerScore);
  // The round hid the caller's cursor; the caller goes back to the BBS with
  // it shown.
  if (CallerLineUp()) ShowCursor();
}

// A round, its result and the save, in this order however the round ended.
RoundResult PlayRound(std::int16_t frameDelayMs) {
  roundStanding = RoundResult{};
  roundUnsaved = true;
  const RoundResult result = RunRound(frameDelayMs, roundStanding);
  ShowRoundResult(result, currentPlayer.bestScore);
  roundUnsaved = false;
  SavePlayerRecord(result.callerScore);
  return result;
}

}  // namespace

void MainMenu(std::int16_t frameDelayMs) {
  // Runs before the door's own shutdown, which was registered first.
  roundUnsaved = false;
  RegisterShutdown(SaveUnsavedRound);
  // The quit's save folds in the last round's score again (0 before any).
  RoundResult lastRound;
  ShowIntro();
  bool leaveMenu = false;
  bool drawMenu = true;
  while (!leaveMenu) {
    if (drawMenu) {
      DrawTitleBanner();
      DrawMenuBox();
      DrawMenuChoices();
      SetForeground(colour::white);
      MoveCursor(30, 23);
      WriteText("Your Choice: ");
    }
    drawMenu = true;

    const std::uint8_t key = ReadMenuKey();
    switch (key) {
      case 'N':
        lastRound = PlayRound(frameDelayMs);
        break;
      case 'I':
        ShowInstructions();
        break;
      case 'H':
        ShowHighScores();
        if (InLeague()) ShowLeagueStandings();
        break;
      case 'Q':
        ShowShutdown(lastRound.callerScore);
        leaveMenu = true;
        break;
      default:
        // Not a choice: the menu is drawn again, once for the keys typed
        // ahead (each would draw the same screen; every choice clears it).
        // A chat's end always redraws, the chat having drawn over it.
        drawMenu = key == keyCode::afterChat || !KeyWaiting();
        break;
    }
  }
}

void ShowAnsiRequired() {
  ClearPlainScreen();
  SetForeground(colour::white);
  WriteLine("  The Fen requires ANSI color to play.");
  WriteLine("  Enable ANSI in your terminal and try again.");
  WriteLine("  Press ENTER to return to the BBS...");
  WaitForEnter();
}

void RunGame() {
  const std::int16_t frameDelayMs = LoadFrameDelay();
  PreparePlayerRecord();
  if (Session().graphicsLevel >= 3) {
    MainMenu(frameDelayMs);
  } else {
    ShowAnsiRequired();
  }
  NoteEndReason("quit");
  EndProgram(0);
}

void RunFen(const CommandLine& commandLine, std::uint8_t multitasker) {
  StartDoor(fenProgramName, "DEZADU.CTL", commandLine, multitasker);
  RunGame();
}
