#pragma once

#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <memory>
#include <string>

#include "platform/foundation/date.h"

namespace foundation {

// Formats dates by an ICU date pattern. A new formatter takes the device's
// current time zone (TZ) and the ICU default locale until they are set.
class DateFormatter {
 public:
  DateFormatter();

  void setDateFormat(std::string pattern) { pattern_ = std::move(pattern); }
  void setLocaleIdentifier(std::string identifier) { locale_ = std::move(identifier); }
  // An identifier ICU does not know gives GMT, as ICU's own lookup does.
  void setTimeZoneIdentifier(const std::string& identifier);

  // The empty text when ICU cannot format the date with these settings.
  std::string stringFromDate(Date date) const;

 private:
  std::string pattern_;
  std::string locale_;
  std::shared_ptr<const icu::TimeZone> timeZone_;
};

// The internet date-time form in UTC ("2024-03-07T14:05:00Z"), whole seconds,
// in the proleptic Gregorian calendar; instants outside years 0 to 9999 are
// written as the nearest end of that range.
// Its ICU formatter is made once, as a formatter is reused across many dates.
class ISO8601DateFormatter {
 public:
  ISO8601DateFormatter();
  std::string stringFromDate(Date date) const;

 private:
  std::unique_ptr<icu::SimpleDateFormat> formatter_;
};

}  // namespace foundation
