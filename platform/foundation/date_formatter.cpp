#include "platform/foundation/date_formatter.h"

#include <unicode/gregocal.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <memory>

namespace foundation {
namespace {

// ICU pins finite instants outside its range itself; a value that is not a
// number has no place in a calendar, so it is shown as the epoch.
UDate toICUDate(Date date) {
  double millis = date.timeIntervalSince1970 * 1000.0;
  if (std::isnan(millis)) return 0;
  constexpr double limit = 1.0e17;  // beyond ICU's calendar range, either side
  return std::fmax(-limit, std::fmin(limit, millis));
}

std::unique_ptr<icu::SimpleDateFormat> makeFormatter(const std::string& pattern, const icu::Locale& locale,
                                                     icu::TimeZone* zone) {
  std::unique_ptr<icu::TimeZone> owned(zone);
  UErrorCode status = U_ZERO_ERROR;
  auto formatter = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern), locale, status);
  if (U_FAILURE(status)) return nullptr;
  formatter->adoptTimeZone(owned.release());
  return formatter;
}

std::string format(const icu::SimpleDateFormat* formatter, Date date) {
  if (!formatter) return {};
  icu::UnicodeString text;
  formatter->format(toICUDate(date), text);
  std::string result;
  return text.toUTF8String(result);
}

}  // namespace

Date Date::now() {
  auto since = std::chrono::system_clock::now().time_since_epoch();
  return Date{std::chrono::duration<double>(since).count()};
}

// Read afresh, so that a change of TZ reaches the next formatter made.
DateFormatter::DateFormatter()
    : locale_(icu::Locale::getDefault().getName()), timeZone_(icu::TimeZone::detectHostTimeZone()) {}

void DateFormatter::setTimeZoneIdentifier(const std::string& identifier) {
  timeZone_.reset(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(identifier)));
}

std::string DateFormatter::stringFromDate(Date date) const {
  return format(makeFormatter(pattern_, icu::Locale(locale_.c_str()), timeZone_->clone()).get(), date);
}

// "uuuu" counts years across the era change (1 BC is year 0), as ISO 8601 does.
ISO8601DateFormatter::ISO8601DateFormatter()
    : formatter_(
          makeFormatter("uuuu-MM-dd'T'HH:mm:ss'Z'", icu::Locale("en_US_POSIX"), icu::TimeZone::getGMT()->clone())) {
  if (!formatter_) return;
  UErrorCode status = U_ZERO_ERROR;
  auto calendar = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), status);
  // Gregorian rules for every year, not Julian ones before October 1582.
  calendar->setGregorianChange(-std::numeric_limits<double>::max(), status);
  if (U_SUCCESS(status)) formatter_->adoptCalendar(calendar.release());
}

std::string ISO8601DateFormatter::stringFromDate(Date date) const {
  // The range that four-digit years can write; beyond it, its nearest end,
  // so a corrupt stored date still gives a valid internet date-time.
  constexpr double earliest = -62167219200;  // 0000-01-01T00:00:00Z
  constexpr double latest = 253402300799;    // 9999-12-31T23:59:59Z
  double seconds = date.timeIntervalSince1970;
  if (!std::isnan(seconds)) seconds = std::clamp(std::floor(seconds), earliest, latest);
  return format(formatter_.get(), Date{seconds});
}

}  // namespace foundation
