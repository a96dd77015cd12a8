#pragma once

#include <chrono>
#include <optional>

namespace foundation {

// The device's current calendar (Gregorian) in its current time zone (TZ).
class Calendar {
 public:
  static Calendar currentCalendar() { return Calendar(); }

  // `date` moved by `years` calendar years, without wrapping (29 February
  // becomes 28 February); none when the calendar cannot give the date.
  std::optional<std::chrono::system_clock::time_point> dateByAddingYears(
      int years, std::chrono::system_clock::time_point date) const;
};

}  // namespace foundation
