#include "platform/fake_clock.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FakeClockTest, TimeStandsStillUntilASleep) {
  FakeClock clock({9, 30, 15, 50});
  EXPECT_EQ(clock.Now().hour, 9);
  clock.Sleep(1234, {});
  const TimeOfDay now = clock.Now();
  EXPECT_EQ(now.minute, 30);
  EXPECT_EQ(now.second, 16);
  EXPECT_EQ(now.hundredths, 73);
  EXPECT_EQ(clock.Elapsed(), 1234);
}

TEST(FakeClockTest, MidnightWrapsTheTimeAndMovesTheDateOn) {
  struct Case {
    CalendarDate date;
    CalendarDate next;
  };
  const Case cases[] = {
      {{1996, 3, 7}, {1996, 3, 8}},    // an ordinary day
      {{1996, 2, 28}, {1996, 2, 29}},  // leap year
      {{1997, 2, 28}, {1997, 3, 1}},   // not a leap year
      {{1900, 2, 28}, {1900, 3, 1}},   // a century is not a leap year
      {{2000, 2, 28}, {2000, 2, 29}},  // ... unless it divides by 400
      {{1999, 12, 31}, {2000, 1, 1}},  // the year rolls
      {{1996, 4, 30}, {1996, 5, 1}},   // a 30-day month
  };
  for (const Case& c : cases) {
    FakeClock clock({23, 59, 59, 0}, c.date);
    clock.Advance(1500);
    const TimeOfDay now = clock.Now();
    EXPECT_EQ(now.hour, 0);
    EXPECT_EQ(now.minute, 0);
    EXPECT_EQ(now.second, 0);
    EXPECT_EQ(now.hundredths, 50);
    const CalendarDate today = clock.Today();
    EXPECT_EQ(today.year, c.next.year);
    EXPECT_EQ(today.month, c.next.month);
    EXPECT_EQ(today.day, c.next.day);
  }
  FakeClock longRun({12, 0, 0, 0}, {1996, 12, 30});
  longRun.Advance(3LL * 24 * 3600 * 1000);
  EXPECT_EQ(longRun.Today().year, 1997);
  EXPECT_EQ(longRun.Today().day, 2);
  EXPECT_EQ(longRun.Now().hour, 12);
}

TEST(FakeClockTest, SetTimeOfDayJumpsTheClockAndKeepsTheDate) {
  FakeClock clock({10, 0, 0, 0}, {1996, 3, 7});
  clock.Advance(5000);
  const std::int64_t before = clock.MonotonicMs();
  clock.SetTimeOfDay({8, 0, 0, 0});  // set back
  EXPECT_EQ(clock.Now().hour, 8);
  EXPECT_EQ(clock.Now().second, 0);
  EXPECT_EQ(clock.Today().day, 7);
  EXPECT_EQ(clock.Elapsed(), 5000);
  EXPECT_EQ(clock.MonotonicMs(), before) << "the monotonic count does not step";
  clock.SetTimeOfDay({23, 59, 59, 90});
  clock.Advance(100);
  EXPECT_EQ(clock.Now().hour, 0);
  EXPECT_EQ(clock.Today().day, 8);
  EXPECT_EQ(clock.MonotonicMs(), before + 100);
}

TEST(FakeClockTest, EventsRunInOrderWhenTimeReachesThem) {
  FakeClock clock;
  std::vector<int> ran;
  clock.At(300, [&] { ran.push_back(3); });
  clock.At(100, [&] {
    ran.push_back(1);
    EXPECT_EQ(clock.Elapsed(), 100);
    clock.At(200, [&] { ran.push_back(2); });  // scheduled from an event
  });
  clock.Advance(99);
  EXPECT_TRUE(ran.empty());
  clock.Advance(500);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(clock.Elapsed(), 599);
}

TEST(FakeClockTest, AnEventThatSleepsNeverTurnsTimeBack) {
  FakeClock clock;
  clock.At(100, [&clock] { clock.Sleep(1000, {}); });
  clock.Advance(200);
  EXPECT_EQ(clock.Elapsed(), 1100);
}

TEST(FakeClockTest, WaitEndsAtTheNextEventOrTheTimeout) {
  FakeClock clock;
  bool inputReady = false;
  clock.At(250, [&inputReady] { inputReady = true; });
  clock.WaitInput(1000, {}, inputReady);
  EXPECT_EQ(clock.Elapsed(), 250);  // the event came first
  EXPECT_TRUE(inputReady);
  clock.WaitInput(1000, {}, inputReady);
  EXPECT_EQ(clock.Elapsed(), 250);  // input waiting ends the wait at once
  clock.WaitInput(1000, {}, false);
  EXPECT_EQ(clock.Elapsed(), 1250);  // nothing due: the whole timeout
  clock.At(5000, [] {});
  clock.WaitInput(3000, {}, false);
  EXPECT_EQ(clock.Elapsed(), 4250);
}

}  // namespace
