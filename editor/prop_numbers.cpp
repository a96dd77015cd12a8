/*
 * Converts a host number value to an int by clamping it into int's range and truncating it, and to
 * a double, with 0 for anything that is not a number.
 */
#include "editor/prop_numbers.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace editor {
namespace {

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

}  // namespace

int integerValue(const host::Value& number) {
  // Unsigned values are read before the signed case, so a large unsigned value is never read
  // through int64. For example, 4000000000 clamps to kMax.
  if (number.is_number_unsigned()) {
    auto value = number.get<std::uint64_t>();
    return value > std::uint64_t(kMax) ? kMax : int(value);
  }
  if (number.is_number_integer()) {
    auto value = number.get<std::int64_t>();
    return value < kMin ? kMin : value > kMax ? kMax : int(value);
  }
  if (!number.is_number_float()) return 0;
  double value = number.get<double>();
  if (std::isnan(value)) return 0;
  // Comparing before converting: a double outside int's range has no defined conversion.
  if (value <= double(kMin)) return kMin;
  if (value >= double(kMax)) return kMax;
  // Truncation goes toward zero: -2.7 gives -2 and 2.7 gives 2.
  return int(std::trunc(value));
}

double floatingValue(const host::Value& number) { return number.is_number() ? number.get<double>() : 0.0; }

}  // namespace editor
