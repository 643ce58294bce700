// Fuzzes the reading of the charset probe's answer: the input, after its
// first byte, is what the caller's side sends, cut into two reads where the
// first byte says. Whatever the bytes, the cut changes nothing (a report
// split across reads is the same report, the keys the same keys), and with
// no report found no ESC [ sequence with parameters is among the keys, so
// none reaches the game.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "door/terminal/charset_probe.h"

namespace {

struct Outcome {
  std::optional<CursorReport> report;
  std::string keys;
};

Outcome Scan(std::string_view first, std::string_view second) {
  ProbeReplyScan state;
  Outcome outcome;
  ScanProbeReply(state, first, outcome.keys);
  ScanProbeReply(state, second, outcome.keys);
  if (!state.report) EndProbeReply(state, outcome.keys);
  outcome.report = state.report;
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t cut = data[0] % (bytes.size() + 1);
  const Outcome whole = Scan(bytes, {});
  const Outcome split = Scan(bytes.substr(0, cut), bytes.substr(cut));
  if (whole.report != split.report || whole.keys != split.keys) std::abort();
  if (whole.report) {
    if (whole.report->row < 1 || whole.report->column < 1) std::abort();
  } else {
    for (std::size_t at = 0; at + 2 < whole.keys.size(); ++at) {
      const char after = whole.keys[at + 2];
      if (whole.keys[at] == '\x1b' && whole.keys[at + 1] == '[' && after >= 0x20 && after <= 0x3f) {
        std::abort();
      }
    }
  }
  return 0;
}
