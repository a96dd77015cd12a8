#include "platform/foundation/date_formatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace foundation {
namespace {

TEST(ISO8601DateFormatter, ProlepticGregorianWholeSecondsWithinYearsZeroToNineThousandNineHundredNinetyNine) {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  const std::pair<double, const char*> cases[] = {
      {0, "1970-01-01T00:00:00Z"},
      {-0.5, "1969-12-31T23:59:59Z"},
      {1709631660.9, "2024-03-05T09:41:00Z"},
      {951782400, "2000-02-29T00:00:00Z"},
      // No switch to the Julian calendar in October 1582.
      {-12219292800, "1582-10-15T00:00:00Z"},
      {-12219292801, "1582-10-14T23:59:59Z"},
      {-62135596800, "0001-01-01T00:00:00Z"},
      {-62135596801, "0000-12-31T23:59:59Z"},
      {-62162121600, "0000-02-29T00:00:00Z"},
      {-62167219200, "0000-01-01T00:00:00Z"},
      {253402300799.999, "9999-12-31T23:59:59Z"},
      // Outside the range that four digits can write: its nearest end.
      {-62167219200.5, "0000-01-01T00:00:00Z"},
      {-62167219201, "0000-01-01T00:00:00Z"},
      {-1e300, "0000-01-01T00:00:00Z"},
      {-infinity, "0000-01-01T00:00:00Z"},
      {253402300800, "9999-12-31T23:59:59Z"},
      {1e300, "9999-12-31T23:59:59Z"},
      {infinity, "9999-12-31T23:59:59Z"},
      // Nearer to neither end: the reference instant.
      {std::nan(""), "1970-01-01T00:00:00Z"},
  };
  ISO8601DateFormatter formatter;
  for (const auto& [seconds, text] : cases) EXPECT_EQ(formatter.stringFromDate(Date{seconds}), text) << seconds;
}

}  // namespace
}  // namespace foundation
