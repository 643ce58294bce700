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

void WriteAt(OutputSink& out, int x, int y, std::string_view text) {
  MoveCursor(out, x, y);
  WriteText(out, text);
}

}  // namespace

void ShowRoundResult(OutputSink& out, KeyLoop& keys, const DoorSession& session,
                     const RoundResult& result, std::int32_t storedBestScore) {
  const std::int32_t you = result.callerScore;
  const std::int32_t cpu = result.cpuScore;
  ClearPlainScreen(out);
  SetForeground(out, colour::yellow);
  WriteAt(out, 24, 9, boxEdge);
  WriteAt(out, 24, 10, boxTitle);
  WriteAt(out, 24, 11, OutcomeLine(you, cpu));
  WriteAt(out, 24, 12, boxEdge);
  // Both labels are 12 characters, so both numbers start in column 38.
  SetForeground(out, frogColours[callerFrog]);
  WriteAt(out, 26, 14, "Your Score: " + NumberText(you));
  SetForeground(out, frogColours[cpuFrog]);
  WriteAt(out, 26, 15, "CPU Score:  " + NumberText(cpu));
  // Matching the stored best counts; a fresh record's best is 0.
  if (you >= storedBestScore) {
    SetForeground(out, colour::lightCyan);
    WriteAt(out, 24, 17, "  *** NEW HIGH SCORE! ***");
  }
  EnterPrompt(out, 35, 21);
  WaitForEnter(out, keys, session);
}
