// Fuzzes the number rule against a plain reading of it: blanks, a sign,
// decimal digits or "$" and hexadecimal digits, nothing else; values keep
// their low 64 bits, or in the saturated reading stop at the ends of the
// 64-bit range.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "platform/parse_number.h"

namespace {

std::optional<std::uint64_t> Reference(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  unsigned base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    unsigned digit;
    if (c >= '0' && c <= '9') {
      digit = static_cast<unsigned>(c - '0');
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
      return std::nullopt;
    }
    value = value * base + digit;
  }
  return negative ? 0 - value : value;
}

// The saturated reading of text ParseNumber took as a number: its digits
// again, in 128 bits held below 2^65, then clamped.
std::int64_t ReferenceSaturated(std::string_view text) {
  while (text.front() == ' ') text.remove_prefix(1);
  const bool negative = text.front() == '-';
  if (text.front() == '-' || text.front() == '+') text.remove_prefix(1);
  unsigned base = 10;
  if (text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  constexpr unsigned __int128 ceiling = static_cast<unsigned __int128>(1) << 65;
  unsigned __int128 value = 0;
  for (char c : text) {
    const unsigned digit = c <= '9'   ? static_cast<unsigned>(c - '0')
                           : c >= 'a' ? static_cast<unsigned>(c - 'a' + 10)
                                      : static_cast<unsigned>(c - 'A' + 10);
    value = value * base + digit;
    if (value > ceiling) value = ceiling;
  }
  const __int128 signedValue =
      negative ? -static_cast<__int128>(value) : static_cast<__int128>(value);
  if (signedValue > INT64_MAX) return INT64_MAX;
  if (signedValue < INT64_MIN) return INT64_MIN;
  return static_cast<std::int64_t>(signedValue);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int64_t> got = ParseNumber(text);
  const std::optional<std::uint64_t> expected = Reference(text);
  if (got.has_value() != expected.has_value()) std::abort();
  if (got && static_cast<std::uint64_t>(*got) != *expected) std::abort();
  const std::optional<std::int64_t> saturated = ParseNumberSaturated(text);
  if (saturated.has_value() != got.has_value()) std::abort();
  if (saturated && *saturated != ReferenceSaturated(text)) std::abort();
  return 0;
}
