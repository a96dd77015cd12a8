#include "platform/foundation/calendar.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include <cmath>
#include <memory>

namespace foundation {

std::optional<std::chrono::system_clock::time_point> Calendar::dateByAddingYears(
    int years, std::chrono::system_clock::time_point date) const {
  UErrorCode status = U_ZERO_ERROR;
  // Detected afresh, so a change of TZ reaches the next calendar asked.
  icu::GregorianCalendar calendar(icu::TimeZone::detectHostTimeZone(), status);
  if (U_FAILURE(status)) return std::nullopt;
  // ICU counts whole milliseconds; the rest is carried over unchanged.
  auto wholeMillis = std::chrono::floor<std::chrono::milliseconds>(date.time_since_epoch());
  auto rest = date.time_since_epoch() - wholeMillis;
  calendar.setTime(static_cast<UDate>(wholeMillis.count()), status);
  calendar.add(UCAL_YEAR, years, status);
  UDate moved = calendar.getTime(status);
  if (U_FAILURE(status) || !std::isfinite(moved)) return std::nullopt;
  return std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
                                                   std::chrono::milliseconds(static_cast<std::int64_t>(moved))) +
                                               rest);
}

}  // namespace foundation
