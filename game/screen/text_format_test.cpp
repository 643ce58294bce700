#include "game/screen/text_format.h"

#include <gtest/gtest.h>

namespace {

TEST(TextFormat, NumbersAndPadding) {
  EXPECT_EQ(NumberText(0), "0");
  EXPECT_EQ(NumberText(-42), "-42");
  EXPECT_EQ(NumberText(2147483647), "2147483647");
  EXPECT_EQ(NumberText(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(PadLeft("7", 3), "  7");
  EXPECT_EQ(PadLeft("1234", 3), "1234");
  EXPECT_EQ(PadRight("ab", 1), "ab");
  EXPECT_EQ(PadRight("ab", 4), "ab  ");
  EXPECT_EQ(PadRight("", 0), "");
}

}  // namespace
