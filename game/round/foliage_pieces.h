// The foliage of the round's scene: the tree on the left and the reeds on
// the right, as runs of code-page-437 characters in one colour each on a
// black background, painted row by row, the tree before the reeds.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

struct FoliagePiece {
  int row;
  int column;
  std::uint8_t colour;
  std::string_view glyphs;  // code page 437
};

extern const std::array<FoliagePiece, 148> foliagePieces;
