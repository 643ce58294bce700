// Numbers read from text by the door's one rule: leading blanks skipped, an
// optional sign, then decimal digits, or "$" and hexadecimal digits, and
// nothing after them. Text that is not entirely a number (a trailing blank
// included) is not a number; readers turn that into 0 unless they say
// otherwise. Callers cut the value to their member's width themselves, or,
// for a count, clamp it (the saturated reading).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The value, or nothing when the text is not a number. Values beyond 64 bits
// keep their low 64 bits, so cutting to 8, 16 or 32 bits stays exact.
std::optional<std::int64_t> ParseNumber(std::string_view text);

// ParseNumber, with 0 for text that is not a number.
std::int64_t NumberOrZero(std::string_view text);

// ParseNumber for a count: a value beyond the 64-bit range is held at the
// largest or smallest 64-bit number instead of keeping its low bits, so that
// clamping it afterwards stays right however many digits it has.
std::optional<std::int64_t> ParseNumberSaturated(std::string_view text);
