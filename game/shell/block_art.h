// Block-graphics pictures written as a stream of lines: each row is a few
// pieces of marks at given columns, and a legend says which CP437 glyph and
// which colours each mark stands for. Blanks are always drawn on black.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "door/terminal/output_sink.h"

struct ArtInk {
  char mark;
  std::uint8_t glyph;  // CP437
  std::uint8_t fore;
  std::uint8_t back;
};

struct ArtPiece {
  int column;  // where the piece's first mark lies
  std::string_view marks;
};

// Writes one row from the current column `column` (counted from 1), leaving
// it at the column after the last mark; the background is black afterwards.
// No line end is written.
void WriteArtRow(OutputSink& out, std::span<const ArtInk> legend,
                 std::initializer_list<ArtPiece> pieces, int& column);
