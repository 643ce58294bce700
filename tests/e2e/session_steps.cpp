#include "tests/e2e/session_steps.h"

#include <chrono>
#include <regex>
#include <thread>

#include "tests/e2e/child_process.h"

bool CallerView::WaitForText(const std::string& text, int timeoutMs) {
  return caller_.WaitForText(text, timeoutMs);
}

bool CallerView::HasText(const std::string& text) {
  caller_.Pump(0);
  return caller_.HasText(text);
}

std::string CallerView::Row(int y) {
  caller_.Pump(0);
  return caller_.Screen().RowText(y);
}

bool LogOnLocally(SessionView& view, const std::string& name) {
  if (!view.WaitForText("Local Logon", 10000)) return false;
  if (!view.WaitForText("Please enter your name below", 5000)) return false;
  view.Type(name);
  view.Enter();
  return true;
}

bool PassIntroToMenu(SessionView& view) {
  if (!view.WaitForText("P R E S E N T S", 10000)) return false;
  view.Enter();
  return view.WaitForText(menuPrompt, 10000) && view.WaitForText("Quit to BBS", 2000);
}

bool StartRound(SessionView& view) {
  view.Type("n");
  if (!view.WaitForText("] = Jump", 10000)) return false;
  for (int i = 0; i < 10; ++i) {
    view.Jump();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    view.Type(" ");
  }
  return true;
}

namespace {

// The caller's and the CPU's scores from the score line on row 1
// ("You: 12" at the left, "CPU: 8" at the right).
bool ScoreLine(const std::string& row, int& caller, int& cpu) {
  static const std::regex line(R"(You: (-?\d+).*CPU: (-?\d+))");
  std::smatch match;
  if (!std::regex_search(row, match, line)) return false;
  caller = std::stoi(match[1]);
  cpu = std::stoi(match[2]);
  return true;
}

// The time's-up message names the winner first.
bool TimeUpScores(const std::string& message, int& caller, int& cpu) {
  static const std::regex timeUp(
      R"(\*\*\* Time's up!  (YOU WIN|CPU WINS|TIE GAME)  (-?\d+) to (-?\d+)  -  Press ENTER \*\*\*)");
  std::smatch match;
  if (!std::regex_search(message, match, timeUp)) return false;
  const int first = std::stoi(match[2]);
  const int second = std::stoi(match[3]);
  const bool cpuFirst = match[1] == "CPU WINS";
  caller = cpuFirst ? second : first;
  cpu = cpuFirst ? first : second;
  if (match[1] == "YOU WIN") return caller > cpu;
  if (match[1] == "CPU WINS") return cpu > caller;
  return caller == cpu;
}

}  // namespace

std::optional<RoundOutcome> PlayRound(SessionView& view, RoundEnd end, std::string& failure) {
  view.Type("n");
  if (!view.WaitForText("] = Jump", 10000)) {
    failure = "no round screen:\n" + view.ScreenText();
    return std::nullopt;
  }
  RoundOutcome outcome;
  const long long started = MonotonicMs();
  // Jump and snap: until the time is up (a minute; bounded at 90 s), or
  // for three seconds before Q.
  const long long deadline = started + (end == RoundEnd::timeUp ? 90000 : 3000);
  bool jump = true;
  while (!view.HasText("*** Time's up!") && MonotonicMs() < deadline) {
    if (jump) {
      view.Jump();
    } else {
      view.Type(" ");
    }
    jump = !jump;
    std::this_thread::sleep_for(std::chrono::milliseconds(90));
  }
  if (end == RoundEnd::timeUp) {
    outcome.playedMs = MonotonicMs() - started;
    if (!view.WaitForText("Press ENTER ***", 2000)) {
      failure = "no time's-up message:\n" + view.ScreenText();
      return std::nullopt;
    }
    std::string message;
    for (int y = 1; y <= 24; ++y) {
      const std::string row = view.Row(y);
      if (row.find("*** Time's up!") != std::string::npos) message = row;
    }
    if (!TimeUpScores(message, outcome.callerScore, outcome.cpuScore)) {
      failure = "time's-up message not as expected: [" + message + "]";
      return std::nullopt;
    }
    view.Enter();
  } else {
    // The score line as it stands once the last keys are taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    if (!ScoreLine(view.Row(1), outcome.callerScore, outcome.cpuScore)) {
      failure = "no score line on row 1:\n" + view.ScreenText();
      return std::nullopt;
    }
    view.Type("q");
    if (!view.WaitForText("CPU Score:", 5000)) {
      failure = "no result box after Q:\n" + view.ScreenText();
      return std::nullopt;
    }
  }
  if (!view.WaitForText("CPU Score:", 5000) || !view.WaitForText("[= ENTER =]", 2000)) {
    failure = "no result box:\n" + view.ScreenText();
    return std::nullopt;
  }
  const std::string yourRow = view.Row(14);
  const std::string cpuRow = view.Row(15);
  static const std::regex yours(R"(Your Score: (-?\d+))");
  static const std::regex cpus(R"(CPU Score:  (-?\d+))");
  std::smatch a;
  std::smatch b;
  if (!std::regex_search(yourRow, a, yours) || !std::regex_search(cpuRow, b, cpus)) {
    failure = "result box rows 14 and 15 not as expected:\n" + view.ScreenText();
    return std::nullopt;
  }
  // After Q the CPU frog may have caught one more bug in the last frame;
  // the caller's score, with no key since, stands.
  const bool same =
      end == RoundEnd::timeUp
          ? std::stoi(a[1]) == outcome.callerScore && std::stoi(b[1]) == outcome.cpuScore
          : std::stoi(a[1]) == outcome.callerScore && std::stoi(b[1]) >= outcome.cpuScore;
  if (!same) {
    failure = "result box scores differ from the round's (" + std::to_string(outcome.callerScore) +
              " to " + std::to_string(outcome.cpuScore) + "):\n" + view.ScreenText();
    return std::nullopt;
  }
  outcome.callerScore = std::stoi(a[1]);
  outcome.cpuScore = std::stoi(b[1]);
  outcome.outcomeLine = view.Row(11);
  outcome.newHighScore = view.HasText("*** NEW HIGH SCORE! ***");
  const char* expected = outcome.callerScore > outcome.cpuScore ? "You out-jumped the CPU frog!"
                         : outcome.callerScore < outcome.cpuScore
                             ? "The CPU frog out-ate you."
                             : "Dead heat - too close to call.";
  if (outcome.outcomeLine.find(expected) == std::string::npos) {
    failure = std::string("result box does not say \"") + expected + "\":\n" + view.ScreenText();
    return std::nullopt;
  }
  view.Enter();
  if (!view.WaitForText(menuPrompt, 5000)) {
    failure = "no menu after the result box:\n" + view.ScreenText();
    return std::nullopt;
  }
  return outcome;
}

bool QuitFromMenu(SessionView& view) {
  view.Type("q");
  if (!view.WaitForText("Shutting Down Game Play ...", 5000)) return false;
  view.Enter();
  return true;
}
