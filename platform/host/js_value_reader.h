#pragma once

#include <JavaScriptCore/JavaScript.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/host/js_intrinsics.h"
#include "platform/host/value.h"

namespace host {

// The most elements one array may hold, and the most elements and members
// all the values of one call may hold together, counted along every path to
// them.
inline constexpr size_t maximumValueElements = 1'000'000;
// The most UTF-16 code units of text, strings and member names, all the
// values of one call may hold together, counted along every path to them.
inline constexpr size_t maximumValueTextUnits = 100'000'000;
// The deepest nesting of arrays and objects a value may have.
inline constexpr size_t maximumValueDepth = 64;

using ConvertedValue = std::variant<Value, RefusedValue>;

// What one call's values may hold together.
struct ValueBudget {
  size_t elements = maximumValueElements;
  size_t textUnits = maximumValueTextUnits;
};

// Reads the values a bundle hands one call of the host. Every read goes
// through engine calls that report exceptions, so a getter or a proxy trap
// that throws refuses the value being read and leaves no exception pending;
// every value read draws on the call's one budget (the limits above).
class ValueReader {
 public:
  explicit ValueReader(JSContextRef context, ValueBudget budget = {});

  // A bridge value by what the value holds: undefined and an array's holes
  // become null. Refused: symbols, BigInts, NaN and infinities, functions, an
  // object or array met again inside itself, values past the limits above
  // (said after the value shown), and values whose reading throws.
  ConvertedValue value(JSValueRef value);
  // The text of a string value; none past the budget.
  std::optional<std::string> text(JSValueRef string);
  // Calls `visit(name, value, thrown)` for each own enumerable string-keyed
  // member of `object`, in key order, with what reading it gave or what it
  // threw (the other one null). False, and nothing visited, when the names
  // cannot be read or are past the budget.
  using MemberVisitor = std::function<void(const std::string& name, JSValueRef value, JSValueRef thrown)>;
  bool forEachMember(JSObjectRef object, const MemberVisitor& visit);

 private:
  bool take(double elements);
  bool takeText(size_t units);
  // The object's own enumerable string keys (an array), or null when reading them throws.
  JSObjectRef keysOf(JSObjectRef object);
  // Counts the keys and their names; false past the budget.
  bool takeKeys(JSObjectRef keys, size_t count);
  std::optional<Value> convert(JSValueRef value);
  std::optional<Value> convertArray(JSObjectRef array);
  std::optional<Value> convertObject(JSObjectRef object);

  JSContextRef context_;
  JsIntrinsics intrinsics_;
  ValueBudget budget_;
  bool pastBudget_ = false;
  // The arrays and objects being converted; the collector sees each of them
  // through the walk's own stack frames.
  std::vector<JSObjectRef> path_;
  size_t elements_ = 0;
  size_t textUnits_ = 0;
};

}  // namespace host
