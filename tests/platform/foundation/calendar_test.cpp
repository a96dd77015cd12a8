/*
 * Checks that adding calendar years keeps the local wall-clock time of the zone named by TZ. It
 * turns 29 February into 28 February in a year without one, rather than rolling into March, counts
 * backwards for negative years, and keeps sub-second precision.
 */
#include "platform/foundation/calendar.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace foundation {
namespace {

using namespace std::chrono;

TEST(Calendar, AddsCalendarYearsInTheDevicesZoneWithoutWrapping) {
  ::setenv("TZ", "America/New_York", 1);
  auto calendar = Calendar::currentCalendar();
  struct Case {
    sys_seconds from;
    int years;
    sys_seconds expected;
  };
  const Case cases[] = {
      {sys_days(2024y / 2 / 29) + 17h, 1, sys_days(2025y / 2 / 28) + 17h},
      {sys_days(2025y / 3 / 5) + 19h + 5min, 1, sys_days(2026y / 3 / 5) + 19h + 5min},
      {sys_days(2025y / 3 / 5) + 19h, -1, sys_days(2024y / 3 / 5) + 19h},
      // 1 July 00:30 local is 04:30 UTC in summer time on both sides.
      {sys_days(2025y / 7 / 1) + 4h + 30min, 1, sys_days(2026y / 7 / 1) + 4h + 30min},
  };
  for (const auto& c : cases) {
    auto moved = calendar.dateByAddingYears(c.years, c.from);
    ASSERT_TRUE(moved);
    // Results are compared in whole seconds; the microsecond case below checks the fraction on its
    // own.
    EXPECT_EQ(floor<seconds>(*moved), c.expected);
  }
  auto precise = system_clock::time_point(sys_days(2025y / 1 / 1)) + microseconds(123456);
  EXPECT_EQ(calendar.dateByAddingYears(1, precise),
            system_clock::time_point(sys_days(2026y / 1 / 1)) + microseconds(123456));
  ::unsetenv("TZ");
}

}  // namespace
}  // namespace foundation
