#include "door/terminal/charset_probe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

const std::string esc = "\x1b";

struct ScanResult {
  std::optional<CursorReport> report;
  std::string keys;
};

// The chunks as reads hand them over, then the wait's end.
ScanResult Scan(const std::vector<std::string>& chunks) {
  ProbeReplyScan state;
  ScanResult result;
  for (const std::string& chunk : chunks) ScanProbeReply(state, chunk, result.keys);
  if (!state.report) EndProbeReply(state, result.keys);
  result.report = state.report;
  return result;
}

TEST(CharsetProbe, TheRequestWritesTheLetterAtTheTopLeftAndAsksWhereTheCursorIs) {
  EXPECT_EQ(ProbeRequest(), esc + "[1;1H\xc3\xa9" + esc + "[6n");
  EXPECT_EQ(ProbeErasure(), esc + "[1;1H  " + esc + "[1;1H");
}

// Each row: what the caller's side sends, in the reads it comes in; the
// report found; the keys kept for the game, in order.
TEST(CharsetProbe, TheReplyIsPickedOutOfTheCallersBytes) {
  const struct {
    const char* what;
    std::vector<std::string> chunks;
    std::optional<CursorReport> report;
    std::string keys;
  } cases[] = {
      {"a UTF-8 terminal's answer", {esc + "[1;2R"}, CursorReport{1, 2}, ""},
      {"a CP437 terminal's answer", {esc + "[1;3R"}, CursorReport{1, 3}, ""},
      {"split after ESC and inside a number", {esc, "[", "1;", "2", "R"}, CursorReport{1, 2}, ""},
      {"keys typed before and after it stay in order",
       {"h", esc + "[1;2", "R", "q"},
       CursorReport{1, 2},
       "hq"},
      {"everything after the answer is keys, sequences too",
       {esc + "[1;2R" + esc + "[5;5R" + esc + "[A"},
       CursorReport{1, 2},
       esc + "[5;5R" + esc + "[A"},
      {"an arrow key before the answer is kept",
       {esc + "[A" + esc + "[1;3R"},
       CursorReport{1, 3},
       esc + "[A"},
      {"a lone Escape before the answer is kept",
       {esc + "x" + esc + esc + "[1;2R"},
       CursorReport{1, 2},
       esc + "x" + esc},
      {"a lone Escape at the deadline is kept", {"n" + esc}, std::nullopt, "n" + esc},
      {"no answer: every byte a key", {"i", "\r"}, std::nullopt, "i\r"},
      {"ESC [ with no R before the deadline is dropped", {"a" + esc + "[1;2"}, std::nullopt, "a"},
      {"numbers too long are dropped to the final byte",
       {esc + "[1;22222", "2222222222R", "b"},
       std::nullopt,
       "b"},
      {"an endless number is dropped to the deadline",
       {esc + "[" + std::string(500, '9')},
       std::nullopt,
       ""},
      {"a missing number is no answer", {esc + "[;2R" + esc + "[1R"}, std::nullopt, ""},
      {"a row or column 0 is no answer", {esc + "[0;2R"}, std::nullopt, ""},
      {"another final byte with parameters is dropped", {esc + "[1;2H", "z"}, std::nullopt, "z"},
      {"a garbled answer does not hide the good one after it",
       {esc + "[1;2;3R", esc + "[1;3R"},
       CursorReport{1, 3},
       ""},
      {"a control byte inside a sequence ends it and is a key",
       {esc + "[1\r", "2R"},
       std::nullopt,
       "\r2R"},
      {"a lone Escape, a dropped sequence and [ never join into ESC [",
       {esc + esc + "[&@[&@"},
       std::nullopt,
       esc + "&@"},
      {"an answer for another place is still the answer",
       {esc + "[12;40R"},
       CursorReport{12, 40},
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ScanResult result = Scan(c.chunks);
    EXPECT_EQ(result.report, c.report);
    EXPECT_EQ(result.keys, c.keys);
  }
}

TEST(CharsetProbe, OnlyOneColumnMovedOnTheProbesRowIsUtf8) {
  const struct {
    std::optional<CursorReport> report;
    LineEncoding encoding;
  } cases[] = {
      {CursorReport{1, 2}, LineEncoding::utf8},   // one column: UTF-8
      {CursorReport{1, 3}, LineEncoding::cp437},  // two columns: CP437
      {CursorReport{2, 2}, LineEncoding::cp437},  // another row
      {CursorReport{1, 1}, LineEncoding::cp437},  // the cursor never moved
      {std::nullopt, LineEncoding::cp437},        // no answer
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodingOfReport(c.report), c.encoding)
        << (c.report ? std::to_string(c.report->row) + ";" + std::to_string(c.report->column)
                     : "none");
  }
}

}  // namespace
