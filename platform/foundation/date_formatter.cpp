#include "platform/foundation/date_formatter.h"

#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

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

ISO8601DateFormatter::ISO8601DateFormatter()
    : formatter_(
          makeFormatter("yyyy-MM-dd'T'HH:mm:ss'Z'", icu::Locale("en_US_POSIX"), icu::TimeZone::getGMT()->clone())) {}

std::string ISO8601DateFormatter::stringFromDate(Date date) const { return format(formatter_.get(), date); }

}  // namespace foundation
