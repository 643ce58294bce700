#include "platform/bounded_string.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(BoundedStringTest, KeepsTheFirstCharactersAndZerosTheRest) {
  BoundedString<5> text("ALDER MOSSEL");
  EXPECT_EQ(text.Size(), 5u);
  EXPECT_EQ(text, "ALDER");
  text = "AB";
  EXPECT_EQ(text.View(), "AB");
  for (std::size_t i = 2; i < 5; ++i) EXPECT_EQ(text.bytes[i], 0) << i;
  text = "";
  EXPECT_TRUE(text.Empty());
  // The record layout: one length byte, then the capacity.
  EXPECT_EQ(sizeof(BoundedString<30>), 31u);
  EXPECT_EQ(sizeof(Text255), 256u);
}

TEST(BoundedStringTest, CutsItselfShorterFromItsOwnView) {
  Text255 name("FREDERICK");
  name = name.View().substr(0, 4);
  EXPECT_EQ(name, "FRED");
  name = name.View().substr(1);  // a view that starts inside the string
  EXPECT_EQ(name, "RED");
  EXPECT_EQ(name.bytes[3], 0);
}

TEST(BoundedStringTest, ComparesTheTextOnly) {
  BoundedString<10> a("SAME");
  BoundedString<10> b;
  b.bytes.fill('x');
  b.length = 4;
  std::memcpy(b.bytes.data(), "SAME", 4);
  EXPECT_EQ(a, b);  // bytes beyond the length do not count
  EXPECT_FALSE(a == BoundedString<10>("SAMe"));
}

}  // namespace
