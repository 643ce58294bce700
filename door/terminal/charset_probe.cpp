#include "door/terminal/charset_probe.h"

#include <string>

namespace {

// ESC [ row ; column H: the cursor to the probe's place.
std::string ProbePlace() {
  return "\x1b[" + std::to_string(probeRow) + ";" + std::to_string(probeColumn) + "H";
}

}  // namespace

std::string ProbeRequest() {
  return ProbePlace() + "\xc3\xa9\x1b[6n";
}

std::string ProbeErasure() {
  return ProbePlace() + "  " + ProbePlace();
}

LineEncoding EncodingOfReport(const std::optional<CursorReport>& report) {
  const CursorReport movedOneColumn{probeRow, probeColumn + 1};
  return report == movedOneColumn ? LineEncoding::utf8 : LineEncoding::cp437;
}
