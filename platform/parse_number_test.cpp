#include "platform/parse_number.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(ParseNumberTest, Table) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> value;
  };
  const Case cases[] = {
      {"0", 0},
      {"19200", 19200},
      {"-5", -5},
      {"+7", 7},
      {"   42", 42},  // leading blanks skipped
      {"$FF", 255},   // hexadecimal
      {"$ff", 255},
      {"-$10", -16},
      {"$", std::nullopt},  // no digits
      {"", std::nullopt},   // empty
      {"   ", std::nullopt},
      {"-", std::nullopt},
      {"42 ", std::nullopt},  // a trailing blank
      {"4 2", std::nullopt},
      {"12a", std::nullopt},
      {"FF", std::nullopt},  // hex digits need the "$"
      {"0x10", std::nullopt},
      {"\t5", std::nullopt},  // only blanks are skipped
      {"--5", std::nullopt},
      {"9223372036854775807", INT64_MAX},
      {"18446744073709551617", 1},   // beyond 64 bits: the low bits
      {"4294967297", 4294967297LL},  // cutting to 32 bits is the caller's
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNumber(c.text), c.value) << '"' << c.text << '"';
}

// A count read saturated: beyond the 64-bit range it stays at the end of
// the range, whatever the low bits would say.
TEST(ParseNumberTest, SaturatedTable) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> value;
  };
  const Case cases[] = {
      {"99999", 99999},
      {"-5", -5},
      {"$FFFF", 65535},
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", INT64_MAX},   // one beyond: not INT64_MIN
      {"18446744073709551616", INT64_MAX},  // 2^64: low bits 0
      {"18446744073709551617", INT64_MAX},  // low bits 1
      {"99999999999999999999999999", INT64_MAX},
      {"$FFFFFFFFFFFFFFFF", INT64_MAX},  // not -1
      {"-9223372036854775808", INT64_MIN},
      {"-9223372036854775809", INT64_MIN},
      {"-18446744073709551617", INT64_MIN},  // not -1
      {"12 ", std::nullopt},                 // still the one rule of what a number is
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseNumberSaturated(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(ParseNumberTest, NotANumberIsZero) {
  EXPECT_EQ(NumberOrZero("x"), 0);
  EXPECT_EQ(NumberOrZero(" 12"), 12);
  EXPECT_EQ(static_cast<std::uint8_t>(NumberOrZero("258")), 2);
}

}  // namespace
