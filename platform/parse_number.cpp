#include "platform/parse_number.h"

#include <limits>

namespace {

// A number's sign and digits as read: the magnitude keeps its low 64 bits,
// and beyond says whether digits were lost to that.
struct Digits {
  bool negative = false;
  std::uint64_t magnitude = 0;
  bool beyond = false;
};

std::optional<Digits> ScanNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  Digits read;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    read.negative = text[i] == '-';
    ++i;
  }
  bool hex = false;
  if (i < text.size() && text[i] == '$') {
    hex = true;
    ++i;
  }
  if (i == text.size()) return std::nullopt;
  const std::uint64_t base = hex ? 16u : 10u;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (hex && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (hex && c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    const auto d = static_cast<std::uint64_t>(digit);
    if (read.magnitude > (std::numeric_limits<std::uint64_t>::max() - d) / base) read.beyond = true;
    read.magnitude = read.magnitude * base + d;  // wraps: low bits kept
  }
  return read;
}

}  // namespace

std::optional<std::int64_t> ParseNumber(std::string_view text) {
  const std::optional<Digits> read = ScanNumber(text);
  if (!read) return std::nullopt;
  const std::uint64_t value = read->negative ? ~read->magnitude + 1u : read->magnitude;
  return static_cast<std::int64_t>(value);
}

std::int64_t NumberOrZero(std::string_view text) {
  return ParseNumber(text).value_or(0);
}

std::optional<std::int64_t> ParseNumberSaturated(std::string_view text) {
  const std::optional<Digits> read = ScanNumber(text);
  if (!read) return std::nullopt;
  constexpr std::uint64_t largest = std::numeric_limits<std::int64_t>::max();
  if (!read->negative) {
    return read->beyond || read->magnitude > largest ? std::numeric_limits<std::int64_t>::max()
                                                     : static_cast<std::int64_t>(read->magnitude);
  }
  if (read->beyond || read->magnitude > largest + 1)
    return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(~read->magnitude + 1u);
}
