#include "platform/waiting.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fake_clock.h"
#include "platform/local_keyboard.h"
#include "platform/local_presenter.h"
#include "platform/program_end.h"
#include "platform/scripted_keyboard_fixture.h"

namespace {

using WaitingTest = ScriptedKeyboardTest;

TEST_F(WaitingTest, CodesComeInOrderAndTheReadWaitsForThem) {
  EXPECT_FALSE(LocalKeyPressed());
  EXPECT_EQ(PresenterInputFd(), -1);  // headless: only the script brings keys
  clock.At(5000, [] { LocalKeyboardFeed(std::string("\0H", 2)); });
  EXPECT_EQ(LocalNextCode(), 0);
  EXPECT_EQ(clock.Elapsed(), 5000);  // woken by the key, not by polling
  EXPECT_TRUE(LocalKeyPressed());
  EXPECT_EQ(LocalNextCode(), 72);
  LocalKeyboardFeed("xy");
  LocalKeyboardClear();
  EXPECT_FALSE(LocalKeyPressed());
}

// The wait point tells the clock about a key queued already: the wait then
// ends at once instead of at its time-out.
TEST_F(WaitingTest, AQueuedKeyEndsAnInputWaitAtOnce) {
  LocalKeyboardFeed("k");
  WaitForInput(1000, -1);
  EXPECT_EQ(clock.Elapsed(), 0);
  EXPECT_EQ(LocalNextCode(), 'k');
  WaitForInput(1000, -1);
  EXPECT_EQ(clock.Elapsed(), 1000);
}

}  // namespace
