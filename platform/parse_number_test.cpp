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

TEST(ParseNumberTest, NotANumberIsZero) {
  EXPECT_EQ(NumberOrZero("x"), 0);
  EXPECT_EQ(NumberOrZero(" 12"), 12);
  EXPECT_EQ(static_cast<std::uint8_t>(NumberOrZero("258")), 2);
}

}  // namespace
