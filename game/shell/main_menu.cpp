#include "game/shell/main_menu.h"

#include <cstdint>
#include <string>

#include "door/record/door_log.h"
#include "door/record/door_session.h"
#include "door/session/startup.h"
#include "door/terminal/door_sink.h"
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

void DrawMenuBox(OutputSink& out) {
  SetForeground(out, colour::darkGrey);
  MoveCursor(out, 22, 11);
  WriteText(out, "\xC9" + std::string(34, '\xCD') + "\xBB");
  for (int y = 12; y <= 20; ++y) {
    MoveCursor(out, 22, y);
    WriteText(out, "\xBA");
    MoveCursor(out, 57, y);
    WriteText(out, "\xBA");
  }
  MoveCursor(out, 22, 21);
  WriteText(out, "\xC8" + std::string(34, '\xCD') + "\xBC");
}

void DrawMenuChoices(OutputSink& out) {
  for (const MenuChoice& choice : menuChoices) {
    MoveCursor(out, 29, choice.row);
    SetForeground(out, colour::lightGreen);
    WriteText(out, "\x94");
    SetForeground(out, colour::darkGrey);
    WriteText(out, " [");
    SetForeground(out, colour::lightCyan);
    WriteText(out, choice.key);
    SetForeground(out, colour::darkGrey);
    WriteText(out, choice.label);
  }
}

std::uint8_t ReadMenuKey(OutputSink& out, KeyLoop& keys, const DoorSession& session) {
  std::uint8_t key = 0;
  while (key == 0) key = ReadKey(out, keys, session);
  return static_cast<std::uint8_t>(UpperCased(static_cast<char>(key)));
}

// A round the door ended before its save (carrier lost, time used up,
// eject, a signal) still saves its score so far, on the way out to the
// shutdown and before the line is closed. An idle time-out saves nothing: a
// caller who walked away gets neither the result nor the save.
void SaveCutOffRound(OutputSink& out, const SessionEnd& end, const RoundResult& standing) {
  if (end.reason == EndReason::idleTimeOut) return;
  try {
    SavePlayerRecord(standing.callerScore);
    // The round hid the caller's cursor; the caller goes back to the BBS
    // with it shown.
    if (CallerLineUp()) ShowCursor(out);
  } catch (const SessionEnd&) {
    // A save that faults has logged its fault and is not tried again; the
    // session's first end stands.
  }
}

// A round, its result and the save, in this order however the round ended.
RoundResult PlayRound(OutputSink& out, KeyLoop& keys, const DoorSession& session,
                      std::int16_t frameDelayMs) {
  // The round loop keeps the standing up to date after every frame, so an
  // end at any point of the round or its result has the score so far.
  RoundResult standing;
  RoundResult result;
  try {
    result = RunRound(out, keys, session, frameDelayMs, standing);
    ShowRoundResult(out, keys, session, result, currentPlayer.bestScore);
  } catch (const SessionEnd& end) {
    SaveCutOffRound(out, end, standing);
    throw;
  }
  SavePlayerRecord(result.callerScore);
  return result;
}

}  // namespace

void MainMenu(OutputSink& out, KeyLoop& keys, const DoorSession& session,
              std::int16_t frameDelayMs) {
  // The quit's save folds in the last round's score again (0 before any).
  RoundResult lastRound;
  ShowIntro(out, keys, session);
  bool leaveMenu = false;
  bool drawMenu = true;
  while (!leaveMenu) {
    if (drawMenu) {
      DrawTitleBanner(out);
      DrawMenuBox(out);
      DrawMenuChoices(out);
      SetForeground(out, colour::white);
      MoveCursor(out, 30, 23);
      WriteText(out, "Your Choice: ");
    }
    drawMenu = true;

    const std::uint8_t key = ReadMenuKey(out, keys, session);
    switch (key) {
      case 'N':
        lastRound = PlayRound(out, keys, session, frameDelayMs);
        break;
      case 'I':
        ShowInstructions(out, keys, session);
        break;
      case 'H':
        ShowHighScores(out, keys, session);
        if (InLeague(session)) ShowLeagueStandings(out, keys, session);
        break;
      case 'Q':
        ShowShutdown(out, keys, session, lastRound.callerScore);
        leaveMenu = true;
        break;
      default:
        // Not a choice: the menu is drawn again, once for the keys typed
        // ahead (each would draw the same screen; every choice clears it).
        // A chat's end always redraws, the chat having drawn over it.
        drawMenu = key == keyCode::afterChat || !KeyWaiting(keys, session);
        break;
    }
  }
}

void ShowAnsiRequired(OutputSink& out, KeyLoop& keys, const DoorSession& session) {
  ClearPlainScreen(out);
  SetForeground(out, colour::white);
  WriteLine(out, "  The Fen requires ANSI color to play.");
  WriteLine(out, "  Enable ANSI in your terminal and try again.");
  WriteLine(out, "  Press ENTER to return to the BBS...");
  WaitForEnter(out, keys, session);
}

void RunGame(OutputSink& out, KeyLoop& keys, const DoorSession& session) {
  const std::int16_t frameDelayMs = LoadFrameDelay();
  PreparePlayerRecord();
  if (session.graphicsLevel >= 3) {
    MainMenu(out, keys, session, frameDelayMs);
  } else {
    ShowAnsiRequired(out, keys, session);
  }
  EndSession(EndReason::quit);
}

void RunSession(const CommandLine& commandLine, std::uint8_t multitasker, DoorSink& out) {
  // The session's key loop, fresh: nothing held or queued, no bound, no
  // chat. Start-up's charset probe reads through it, and the keys typed
  // meanwhile wait in it for the menu.
  KeyLoop keys;
  const DoorSession& session =
      StartDoor(fenProgramName, "DEZADU.CTL", commandLine, multitasker, out, keys);
  RunGame(out, keys, session);
}

int RunFen(const CommandLine& commandLine, std::uint8_t multitasker) {
  // The one door's sink: the caller's line and the sysop's screen, handed to
  // start-up and then to every screen.
  DoorSink out;
  try {
    RunSession(commandLine, multitasker, out);
  } catch (const SessionEnd& end) {
    // Every way out of a session: the round in progress was saved on the
    // way here by the menu, the ending's farewell written by whoever decided
    // it; what is left is the shutdown.
    return FinishSession(end);
  }
}
