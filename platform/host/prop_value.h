#pragma once

#include <optional>
#include <string>
#include <variant>

#include "platform/host/event_block.h"
#include "platform/host/value.h"

namespace host {

// A prop value converted for its exported type text:
//   "BOOL" -> bool; "NSNumber" -> Value (the number exactly as sent);
//   "CGFloat", "double" -> double (finite only); "NSString" -> std::string;
//   "RCTBubblingEventBlock", "RCTDirectEventBlock" -> EventBlock;
//   any other type text -> Value as given.
// `std::monostate` stands for null: the setter's default.
using PropValue = std::variant<std::monostate, bool, double, Value, std::string, EventBlock>;

// What the bundle sent for a prop: a plain value, an event block made for a
// function, or a value the conversion refused (never set).
using RawProp = std::variant<Value, EventBlock, RefusedValue>;

bool isEventType(const std::string& type);

// None when the value is of the wrong kind for `type`.
std::optional<PropValue> convertProp(const std::string& type, const RawProp& raw);

// The one line printed for a value of the wrong kind, e.g.
// `CodeEditorTextView.showLineNumbers: a BOOL cannot be "yes"; the prop is not set`.
std::string wrongKindLine(const std::string& component, const std::string& prop, const std::string& type,
                          const RawProp& raw);

}  // namespace host
