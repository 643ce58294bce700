#include "tests/e2e/screen_compare.h"

#include <sstream>

::testing::AssertionResult SameRows(const CallerScreen& sysop, const CallerScreen& caller,
                                    int rows) {
  std::ostringstream differences;
  int count = 0;
  for (int y = 1; y <= rows; ++y) {
    for (int x = 1; x <= 80; ++x) {
      const CallerCell a = sysop.Cell(x, y);
      const CallerCell b = caller.Cell(x, y);
      const bool blank = a.character == U' ' && b.character == U' ';
      bool same = a.character == b.character && a.back == b.back;
      if (!blank) same = same && a.fore == b.fore;
      if (!same && count++ < 8) {
        differences << "\n  (" << x << "," << y << ") sysop U+" << std::hex
                    << static_cast<unsigned>(a.character) << std::dec << " " << a.fore << "/"
                    << a.back << ", caller U+" << std::hex << static_cast<unsigned>(b.character)
                    << std::dec << " " << b.fore << "/" << b.back;
      }
    }
  }
  if (count == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << count << " cells differ:" << differences.str();
}

int ColumnOf(const CallerScreen& screen, int y, const std::string& text) {
  // Rows are compared as UTF-8 text; the column counts characters.
  const std::string row = screen.RowText(y);
  const auto at = row.find(text);
  if (at == std::string::npos) return 0;
  int column = 1;
  for (std::size_t i = 0; i < at; ++i) {
    if ((static_cast<unsigned char>(row[i]) & 0xC0) != 0x80) ++column;
  }
  return column;
}
