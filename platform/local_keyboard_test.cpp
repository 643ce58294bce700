/*
 * Checks the queue's order and the presence flags, which outlive a test, so each test undoes what
 * it set.
 */
#include "platform/local_keyboard.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(LocalKeyboardTest, AQueueOfCodesInTheOrderFed) {
  LocalKeyboardClear();
  EXPECT_FALSE(LocalCodeQueued());
  EXPECT_EQ(LocalTakeCode(), 0);  // nothing queued
  // The explicit length keeps the zero byte and the H after it; the loop below asks
  // LocalCodeQueued because a taken 0 may be a real code.
  LocalKeyboardFeed(std::string("a\0H", 3));
  LocalKeyboardFeed("b");
  std::string taken;
  while (LocalCodeQueued()) taken.push_back(static_cast<char>(LocalTakeCode()));
  EXPECT_EQ(taken, std::string("a\0Hb", 4));
  LocalKeyboardFeed("xy");
  LocalKeyboardClear();
  EXPECT_FALSE(LocalCodeQueued());
}

// Keys can come while a terminal feeds the queue or a test scripts it.
TEST(LocalKeyboardTest, PresentWhileATerminalOrAScriptFeedsIt) {
  // Needs both flags still false from earlier tests.
  EXPECT_FALSE(LocalKeyboardPresent());
  LocalKeyboardAttached(true);
  EXPECT_TRUE(LocalKeyboardPresent());
  LocalKeyboardAttached(false);
  EXPECT_FALSE(LocalKeyboardPresent());
  LocalKeyboardScripted(true);
  EXPECT_TRUE(LocalKeyboardPresent());
  LocalKeyboardScripted(false);
  EXPECT_FALSE(LocalKeyboardPresent());
}

}  // namespace
