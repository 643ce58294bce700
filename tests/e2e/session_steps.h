// The steps of a session as the whole-program tests drive them, written once
// for either screen: a caller's (a CallerEnd on a pty, a serial line or a
// socket) or the sysop's terminal (tmux). Each step waits, bounded, for the
// screen it leads to and says whether it got there.
#pragma once

#include <optional>
#include <string>

#include "tests/e2e/caller_end.h"
#include "tests/e2e/tmux_driver.h"

class SessionView {
 public:
  virtual ~SessionView() = default;
  virtual bool WaitForText(const std::string& text, int timeoutMs) = 0;
  virtual bool HasText(const std::string& text) = 0;
  virtual std::string Row(int y) = 0;
  virtual void Type(const std::string& text) = 0;
  virtual void Enter() = 0;
  virtual void Jump() = 0;  // an arrow key
  virtual std::string ScreenText() = 0;
};

class CallerView : public SessionView {
 public:
  explicit CallerView(CallerEnd& caller) : caller_(caller) {}
  bool WaitForText(const std::string& text, int timeoutMs) override;
  bool HasText(const std::string& text) override;
  std::string Row(int y) override;
  void Type(const std::string& text) override { caller_.Send(text); }
  void Enter() override { caller_.Enter(); }
  void Jump() override { caller_.Send("\x1b[C"); }
  std::string ScreenText() override { return caller_.ScreenText(); }

 private:
  CallerEnd& caller_;
};

class TmuxView : public SessionView {
 public:
  explicit TmuxView(TmuxDriver& tmux) : tmux_(tmux) {}
  bool WaitForText(const std::string& text, int timeoutMs) override {
    return tmux_.WaitForText(text, timeoutMs);
  }
  bool HasText(const std::string& text) override { return tmux_.HasText(text); }
  std::string Row(int y) override { return tmux_.Row(y); }
  void Type(const std::string& text) override { tmux_.Type(text); }
  void Enter() override { tmux_.SendKeys({"Enter"}); }
  void Jump() override { tmux_.SendKeys({"Right"}); }
  std::string ScreenText() override { return tmux_.ScreenText(); }

 private:
  TmuxDriver& tmux_;
};

// The menu's prompt, the last thing the menu draws.
inline constexpr const char* menuPrompt = "Your Choice:";

// The local logon: the name typed at its prompt.
bool LogOnLocally(SessionView& view, const std::string& name);
// From the intro (after the logon or the drop file) to the menu.
bool PassIntroToMenu(SessionView& view);

struct RoundOutcome {
  int callerScore = 0;
  int cpuScore = 0;
  bool newHighScore = false;
  std::string outcomeLine;  // the result box's third line
  // A round played to its end: milliseconds from its screen to the time's-up
  // message, as the caller saw them (to about a tenth of a second).
  long long playedMs = 0;
};
// How a played round ends: its 60 seconds run out (the time's-up message,
// ENTER), or Q after a few seconds of play. A round's 60 game seconds take
// a minute of real time whatever DELAY.TXT says (a game second is as many
// frames as fit in a second), so most tests end their round with Q.
enum class RoundEnd { timeUp, quitKey };
// N at the menu, a round played with jumps and tongue snaps, its end, ENTER
// at the result box; back at the menu. The scores are read from the
// time's-up message (or the score line before Q) and checked against the
// result box. Nothing, with failure set, when a step did not come.
std::optional<RoundOutcome> PlayRound(SessionView& view, RoundEnd end, std::string& failure);
// Starts a round and plays for a while without ending it.
bool StartRound(SessionView& view);
// Q at the menu and ENTER at the shutdown screen.
bool QuitFromMenu(SessionView& view);
// DELAY.TXT for the smallest frame delay, 10 ms: more frames, the same
// minute per round.
inline constexpr const char* fastFrames = "2500\r\n";
