#include "game/round/round_result.h"

#include <string>
#include <string_view>

#include "door/terminal/output.h"
#include "game/round/round_state.h"
#include "game/screen/enter_prompt.h"
#include "game/screen/plain_screen.h"
#include "game/screen/text_format.h"
#include "platform/colours.h"

namespace {

constexpr std::string_view boxEdge = "+================================+";
constexpr std::string_view boxTitle = "|         T H E   F E N          |";

std::string_view OutcomeLine(std::int32_t you, std::int32_t cpu) {
  if (you > cpu) return "|  You out-jumped the CPU frog!  |";
  if (cpu > you) return "|   The CPU frog out-ate you.    |";
  return "| Dead heat - too close to call. |";
}

void WriteAt(int x, int y, std::string_view text) {
  MoveCursor(x, y);
  WriteText(text);
}

}  // namespace

void ShowRoundResult(const RoundResult& result, std::int32_t storedBestScore) {
  const std::int32_t you = result.callerScore;
  const std::int32_t cpu = result.cpuScore;
  ClearPlainScreen();
  SetForeground(colour::yellow);
  WriteAt(24, 9, boxEdge);
  WriteAt(24, 10, boxTitle);
  WriteAt(24, 11, OutcomeLine(you, cpu));
  WriteAt(24, 12, boxEdge);
  // Both labels are 12 characters, so both numbers start in column 38.
  SetForeground(frogColours[callerFrog]);
  WriteAt(26, 14, "Your Score: " + NumberText(you));
  SetForeground(frogColours[cpuFrog]);
  WriteAt(26, 15, "CPU Score:  " + NumberText(cpu));
  // Matching the stored best counts; a fresh record's best is 0.
  if (you >= storedBestScore) {
    SetForeground(colour::lightCyan);
    WriteAt(24, 17, "  *** NEW HIGH SCORE! ***");
  }
  EnterPrompt(35, 21);
  WaitForEnter();
}
