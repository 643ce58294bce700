#include "door/terminal/charset_probe.h"

#include <cstddef>
#include <string>

namespace {

constexpr char escape = '\x1b';

// A final byte of a control sequence (ESC [ ... final).
bool IsFinalByte(char c) {
  return c >= 0x40 && c <= 0x7e;
}
// Parameter and intermediate bytes, which come between ESC [ and the final.
bool IsInnerByte(char c) {
  return c >= 0x20 && c <= 0x3f;
}

// ESC [ + two numbers, a semicolon, and no more.
constexpr std::size_t longestReportSequence = 2 + 2 * longestProbeReportNumber + 1;

// A number of 1 to longestProbeReportNumber digits, whole; -1 otherwise.
int ReportNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > static_cast<std::size_t>(longestProbeReportNumber))
    return -1;
  int value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

// The parameters of ESC [ row ; col (the R read): the report, when well formed.
std::optional<CursorReport> ParseReport(std::string_view sequence) {
  const std::string_view parameters = sequence.substr(2);
  const std::size_t semicolon = parameters.find(';');
  if (semicolon == std::string_view::npos) return std::nullopt;
  const int row = ReportNumber(parameters.substr(0, semicolon));
  const int column = ReportNumber(parameters.substr(semicolon + 1));
  if (row < 1 || column < 1) return std::nullopt;
  return CursorReport{row, column};
}

// One byte; false when it must be looked at again in the keys step (the
// byte that ended a sequence it was no part of).
bool ScanByte(ProbeReplyScan& state, char c, std::string& keys) {
  using Step = ProbeReplyScan::Step;
  switch (state.step) {
    case Step::keys:
      if (c == escape) {
        state.step = Step::escape;
        state.sequence.assign(1, c);
      } else if (!(c == '[' && state.escapeKeyLast)) {
        keys += c;
        state.escapeKeyLast = false;
      }
      return true;
    case Step::escape:
      if (c == '[') {
        state.step = Step::parameters;
        state.sequence += c;
        return true;
      }
      // A lone ESC: the caller's Escape key, and the byte after it is a key
      // or a new sequence of its own.
      keys += escape;
      state.escapeKeyLast = true;
      state.step = Step::keys;
      state.sequence.clear();
      return false;
    case Step::parameters:
      if (IsInnerByte(c)) {
        state.sequence += c;
        if (state.sequence.size() > longestReportSequence) state.step = Step::discarding;
        return true;
      }
      state.step = Step::keys;
      if (IsFinalByte(c)) {
        if (state.sequence.size() == 2) {
          keys += state.sequence;  // ESC [ A: a key of the caller's
          keys += c;
          state.escapeKeyLast = false;
        } else if (c == 'R') {
          state.report = ParseReport(state.sequence);
        }
        state.sequence.clear();
        return true;
      }
      // A control byte inside the sequence: the sequence is dropped, the
      // byte is a key.
      state.sequence.clear();
      return false;
    case Step::discarding:
      if (IsInnerByte(c)) return true;
      state.step = Step::keys;
      state.sequence.clear();
      return IsFinalByte(c);
  }
  return true;
}

}  // namespace

std::string ProbeRequest() {
  return "\x1b[" + std::to_string(probeRow) + ";" + std::to_string(probeColumn) +
         "H\xc3\xa9\x1b[6n";
}

std::string ProbeErasure() {
  const std::string home =
      "\x1b[" + std::to_string(probeRow) + ";" + std::to_string(probeColumn) + "H";
  return home + "  " + home;
}

void ScanProbeReply(ProbeReplyScan& state, std::string_view bytes, std::string& keys) {
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    if (state.report) {
      keys += bytes.substr(at);
      return;
    }
    if (!ScanByte(state, bytes[at], keys)) ScanByte(state, bytes[at], keys);
  }
}

void EndProbeReply(ProbeReplyScan& state, std::string& keys) {
  if (state.step == ProbeReplyScan::Step::escape) keys += escape;
  state.step = ProbeReplyScan::Step::keys;
  state.sequence.clear();
}

LineEncoding EncodingOfReport(const std::optional<CursorReport>& report) {
  const CursorReport movedOneColumn{probeRow, probeColumn + 1};
  return report == movedOneColumn ? LineEncoding::utf8 : LineEncoding::cp437;
}
