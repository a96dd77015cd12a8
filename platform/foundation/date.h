#pragma once

#include <compare>

namespace foundation {

// An instant as the platform holds it: seconds since 1 January 1970 UTC, as a
// real number, so that any stored capture date has a value.
struct Date {
  double timeIntervalSince1970 = 0;

  static Date now();
  static Date dateWithTimeIntervalSince1970(double seconds) { return Date{seconds}; }

  auto operator<=>(const Date&) const = default;
};

}  // namespace foundation
