#include "game/shell/block_art.h"

#include <string>

#include "door/terminal/output.h"
#include "platform/colours.h"

namespace {

const ArtInk* FindInk(std::span<const ArtInk> legend, char mark) {
  for (const ArtInk& ink : legend) {
    if (ink.mark == mark) return &ink;
  }
  return nullptr;
}

}  // namespace

void WriteArtRow(OutputSink& out, std::span<const ArtInk> legend,
                 std::initializer_list<ArtPiece> pieces, int& column) {
  // Cells of one ink are gathered and written in one piece.
  std::string run;
  const ArtInk* runInk = nullptr;
  auto flush = [&out, &run, &runInk] {
    if (run.empty()) return;
    if (runInk == nullptr) {
      SetBackground(out, colour::black);
    } else {
      SetBackground(out, runInk->back);
      SetForeground(out, runInk->fore);
    }
    WriteText(out, run);
    run.clear();
  };
  auto put = [&](const ArtInk* ink, char glyph) {
    if (ink != runInk) {
      flush();
      runInk = ink;
    }
    run += glyph;
    ++column;
  };

  for (const ArtPiece& piece : pieces) {
    while (column < piece.column) put(nullptr, ' ');
    for (char mark : piece.marks) {
      const ArtInk* ink = FindInk(legend, mark);
      put(ink, ink == nullptr ? ' ' : static_cast<char>(ink->glyph));
    }
  }
  flush();
  SetBackground(out, colour::black);
}
