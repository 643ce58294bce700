#include "door/terminal/charset_probe.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

const std::string esc = "\x1b";

TEST(CharsetProbe, TheRequestWritesTheLetterAtTheTopLeftAndAsksWhereTheCursorIs) {
  EXPECT_EQ(ProbeRequest(), esc + "[1;1H\xc3\xa9" + esc + "[6n");
  EXPECT_EQ(ProbeErasure(), esc + "[1;1H  " + esc + "[1;1H");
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
