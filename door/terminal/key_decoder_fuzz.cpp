// Fuzzes the key decoder with a caller's (or the local keyboard's) bytes: the
// first byte chooses the side, whether a cursor report is wanted and where
// the pauses fall; every step must keep to what the game relies on. No step
// yields more than two keys, no key is 0, Ctrl-A or Ctrl-N, the caller's side
// never yields a sysop key, a cursor report comes only when one is wanted and
// its numbers have at most longestReportNumber digits, and once the bytes
// are done and the side pauses nothing is left half-decoded but an ESC [
// still waiting for its final byte.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "door/terminal/key_decoder.h"

namespace {

void Check(const DecodedKeys& keys, bool local, bool reportWanted) {
  if (keys.count > 2) std::abort();
  for (std::size_t i = 0; i < keys.count; ++i) {
    const Decoded& d = keys.keys[i];
    switch (d.kind) {
      case Decoded::Kind::key:
        if (d.code == 0 || d.code == 1 || d.code == 14) std::abort();
        break;
      case Decoded::Kind::sysopKey:
        if (!local || d.code < 1 || d.code > 10) std::abort();
        break;
      case Decoded::Kind::cursorReport:
        if (local || !reportWanted || d.row < 0 || d.row > 99999 || d.column < 0 ||
            d.column > 99999) {
          std::abort();
        }
        break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  const bool local = (mode & 1) != 0;
  const bool reportWanted = (mode & 2) != 0;
  // A pause after every byte equal to this one (none when it is 0).
  const std::uint8_t pauseAfter = static_cast<std::uint8_t>(mode >> 2);
  KeyDecoder state;
  state.cursorReportWanted = reportWanted;
  for (std::size_t i = 1; i < size; ++i) {
    Check(local ? DecodeLocalCode(state, data[i]) : DecodeCallerByte(state, data[i]), local,
          reportWanted);
    if (pauseAfter != 0 && data[i] == pauseAfter) Check(DecodePause(state), local, reportWanted);
  }
  Check(DecodePause(state), local, reportWanted);
  Check(StopCursorReport(state), local, false);
  const KeyDecoder::Stage stage = state.stage;
  if (stage != KeyDecoder::Stage::ready && stage != KeyDecoder::Stage::inSequence &&
      stage != KeyDecoder::Stage::extended) {
    std::abort();
  }
  return 0;
}
