#include "platform/host/value_display.h"

#include <cmath>
#include <cstdint>

namespace host {
namespace {

Value withWholeNumbers(const Value& value) {
  if (value.is_number_float()) {
    double number = value.get<double>();
    if (std::isfinite(number) && std::floor(number) == number && std::fabs(number) < 9'007'199'254'740'992.0) {
      return static_cast<std::int64_t>(number);
    }
    return value;
  }
  if (value.is_array() || value.is_object()) {
    Value copy = value;
    for (auto& member : copy) member = withWholeNumbers(member);
    return copy;
  }
  return value;
}

}  // namespace

std::string displayJson(const Value& value) {
  return withWholeNumbers(value).dump(-1, ' ', false, Value::error_handler_t::replace);
}

}  // namespace host
