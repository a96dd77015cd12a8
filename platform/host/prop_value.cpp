/*
 * Converts a raw prop sent by the bundle into the kind of value that its exported type text asks
 * for, and builds the diagnostic line for a value of the wrong kind. convertProp settles event
 * blocks and refused values first. It then treats null as the setter's default for every type, and
 * only after that checks the value's kind for each type text. wrongKindLine shows whichever
 * alternative the RawProp holds.
 */
#include "platform/host/prop_value.h"

#include <cmath>

#include "platform/host/value_display.h"

namespace host {

bool isEventType(const std::string& type) { return type == "RCTBubblingEventBlock" || type == "RCTDirectEventBlock"; }

std::optional<PropValue> convertProp(const std::string& type, const RawProp& raw) {
  if (const auto* block = std::get_if<EventBlock>(&raw)) {
    if (isEventType(type)) return PropValue(*block);
    return std::nullopt;
  }
  if (std::holds_alternative<RefusedValue>(raw)) return std::nullopt;
  const Value& value = std::get<Value>(raw);
  // Null is accepted before any type check, so even "BOOL" or an event type takes null as the
  // default.
  if (value.is_null()) return PropValue(std::monostate{});
  if (type == "BOOL") {
    if (!value.is_boolean()) return std::nullopt;
    return PropValue(value.get<bool>());
  }
  if (type == "NSNumber") {
    if (!value.is_number()) return std::nullopt;
    return PropValue(value);
  }
  if (type == "CGFloat" || type == "double") {
    // NaN and the infinities are refused for these types, while "NSNumber" above only checks that
    // the value is a number.
    if (!value.is_number() || !std::isfinite(value.get<double>())) return std::nullopt;
    return PropValue(value.get<double>());
  }
  if (type == "NSString") {
    if (!value.is_string()) return std::nullopt;
    return PropValue(value.get<std::string>());
  }
  if (isEventType(type)) return std::nullopt;  // neither a function nor null
  return PropValue(value);
}

std::string wrongKindLine(const std::string& component, const std::string& prop, const std::string& type,
                          const RawProp& raw) {
  // Only an EventBlock keeps this starting text, since the other two alternatives replace it.
  std::string given = "a function";
  if (const auto* value = std::get_if<Value>(&raw)) given = displayJson(*value);
  if (const auto* refused = std::get_if<RefusedValue>(&raw)) given = refused->shown;
  return component + "." + prop + ": a " + type + " cannot be " + given + "; the prop is not set";
}

}  // namespace host
