// The system clock's date of a moment: right past 2038, where a 32-bit
// time_t ends, and in the local zone.
#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace {

// glibc gives 32-bit hosts a 64-bit time_t from 2.34 on, when asked with
// _TIME_BITS=64 (which the build does); only an older C library has none.
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
constexpr bool timeCanHave64Bits = true;
#else
constexpr bool timeCanHave64Bits = sizeof(std::time_t) >= 8;
#endif

// TZ set for one test and put back afterwards.
class ScopedZone {
 public:
  explicit ScopedZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) previous_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ScopedZone() {
    if (previous_) {
      setenv("TZ", previous_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> previous_;
};

TEST(LocalDateTest, DatesPast2038ComeOutRight) {
  if (!timeCanHave64Bits) GTEST_SKIP() << "this C library has no 64-bit time_t";
  struct Case {
    const char* what;
    const char* zone;
    std::int64_t seconds;
    CalendarDate date;
  };
  const Case cases[] = {
      {"the last second a 32-bit time_t holds", "UTC0", 2147483647, {2038, 1, 19}},
      {"the second after it", "UTC0", 2147483648, {2038, 1, 19}},
      {"a day later", "UTC0", 2147483647LL + 86400, {2038, 1, 20}},
      {"the last day of the league's dates", "UTC0", 4102358400, {2099, 12, 31}},
      {"past 2^32 seconds", "UTC0", 4294967296, {2106, 2, 7}},
      {"before 1970", "UTC0", -1, {1969, 12, 31}},
      {"10 hours east: 23:14 UTC is the next morning",
       "EAST-10",
       2147483647LL + 20 * 3600,
       {2038, 1, 20}},
  };
  for (const Case& c : cases) {
    ScopedZone zone(c.zone);
    const CalendarDate date = LocalDate(c.seconds);
    EXPECT_EQ(date.year, c.date.year) << c.what;
    EXPECT_EQ(date.month, c.date.month) << c.what;
    EXPECT_EQ(date.day, c.date.day) << c.what;
  }
}

}  // namespace
