/*
 * Converts JavaScript values into `Value` trees under a budget of elements and text units, and
 * turns a refusal into readable text. `value` starts a conversion; when `convert` gives nothing,
 * it describes the value with `describeJsValue`. `convert` sorts values by type and recurses
 * through `convertArray` and `convertObject`, with `path_` guarding depth and cycles. `take` and
 * `takeText` charge the budget before anything is copied. `elements_` and `textUnits_` only grow,
 * so every read through one reader draws on the same budget, while `pastBudget_` is cleared on
 * each `value` call.
 */
#include "platform/host/js_value_reader.h"

#include <algorithm>
#include <cmath>

#include "platform/host/js_string.h"
#include "platform/host/js_value_description.h"

namespace host {
namespace {

JSStringRef lengthName() {
  // A `JSStringRef` is not tied to a context, so this one name serves every context and every
  // reader.
  static JSStringRef name = JSStringCreateWithUTF8CString("length");  // kept for the process
  return name;
}

// The length of an array the engine made (a number it keeps itself), or none.
std::optional<double> arrayLength(JSContextRef context, JSObjectRef array) {
  JSValueRef exception = nullptr;
  JSValueRef length = JSObjectGetProperty(context, array, lengthName(), &exception);
  if (exception || !length || !JSValueIsNumber(context, length)) return std::nullopt;
  return JSValueToNumber(context, length, nullptr);
}

// The name at `index` of a key list, owned by the caller; null when missing.
JSStringRef keyAt(JSContextRef context, JSObjectRef keys, unsigned index) {
  JSValueRef exception = nullptr;
  JSValueRef key = JSObjectGetPropertyAtIndex(context, keys, index, &exception);
  if (exception || !key || !JSValueIsString(context, key)) return nullptr;
  // The caller must release the copy; the callers here wrap it in `JsString`.
  return JSValueToStringCopy(context, key, nullptr);
}

}  // namespace

ValueReader::ValueReader(JSContextRef context, ValueBudget budget)
    : context_(context), intrinsics_(intrinsicsOf(context)), budget_(budget) {}

ConvertedValue ValueReader::value(JSValueRef value) {
  // Only the flag is cleared: the counts spent by earlier reads stay spent.
  pastBudget_ = false;
  if (auto converted = convert(value)) return std::move(*converted);
  std::string shown = describeJsValue(context_, value);
  if (pastBudget_) shown += " (past what one call may hold)";
  return RefusedValue{std::move(shown)};
}

std::optional<std::string> ValueReader::text(JSValueRef string) {
  JSValueRef exception = nullptr;
  JSStringRef copy = JSValueIsString(context_, string) ? JSValueToStringCopy(context_, string, &exception) : nullptr;
  if (!copy) return std::nullopt;
  // Releases the copy on every return below.
  JsString owned(copy);
  // Counted before the copy is made, so that text past the budget costs nothing.
  if (!takeText(JSStringGetLength(copy))) return std::nullopt;
  return toUtf8(copy);
}

bool ValueReader::forEachMember(JSObjectRef object, const MemberVisitor& visit) {
  JSObjectRef keys = keysOf(object);
  auto count = keys ? arrayLength(context_, keys) : std::nullopt;
  if (!count || !take(*count)) return false;
  size_t units = 0;
  for (unsigned i = 0; i < static_cast<unsigned>(*count); ++i) {
    JsString name(keyAt(context_, keys, i));
    if (!name.get()) return false;
    units += JSStringGetLength(name.get());
  }
  // All names are measured in a first pass and charged at once. A list past the budget, or a key
  // that cannot be read, returns false before any member is visited. The second pass reads the
  // keys again.
  if (!takeText(units)) return false;
  for (unsigned i = 0; i < static_cast<unsigned>(*count); ++i) {
    JsString name(keyAt(context_, keys, i));
    if (!name.get()) return false;
    JSValueRef exception = nullptr;
    JSValueRef member = JSObjectGetProperty(context_, object, name.get(), &exception);
    visit(toUtf8(name.get()), exception ? nullptr : member, exception);
  }
  return true;
}

bool ValueReader::take(double elements) {
  // The limit is written as a difference so the sum cannot wrap, and the negated test refuses NaN.
  // With 999990 of 1000000 elements spent, a length of 20 is refused because 20 > 10, and nothing
  // is charged.
  if (!(elements >= 0) || elements > double(budget_.elements - elements_)) {
    pastBudget_ = true;
    return false;
  }
  elements_ += static_cast<size_t>(elements);
  return true;
}

bool ValueReader::takeText(size_t units) {
  // Same form as `take`: with 100 units left, a string of 101 units is refused before it is
  // copied.
  if (units > budget_.textUnits - textUnits_) {
    pastBudget_ = true;
    return false;
  }
  textUnits_ += units;
  return true;
}

JSObjectRef ValueReader::keysOf(JSObjectRef object) {
  if (!intrinsics_.objectKeys) return nullptr;
  JSValueRef exception = nullptr;
  JSValueRef argument = object;
  JSValueRef keys = JSObjectCallAsFunction(context_, intrinsics_.objectKeys, nullptr, 1, &argument, &exception);
  if (exception || !keys || !JSValueIsArray(context_, keys)) return nullptr;
  return JSValueToObject(context_, keys, nullptr);
}

std::optional<Value> ValueReader::convert(JSValueRef value) {
  switch (JSValueGetType(context_, value)) {
    case kJSTypeUndefined:
    case kJSTypeNull:
      // An array's holes read as undefined, so they become null here too.
      return Value();
    case kJSTypeBoolean:
      return Value(JSValueToBoolean(context_, value));
    case kJSTypeNumber: {
      double number = JSValueToNumber(context_, value, nullptr);
      if (!std::isfinite(number)) return std::nullopt;
      return Value(number);
    }
    case kJSTypeString: {
      auto text = this->text(value);
      if (!text) return std::nullopt;
      return Value(std::move(*text));
    }
    case kJSTypeObject:
      break;
    default:  // symbols and BigInts
      return std::nullopt;
  }
  JSObjectRef object = JSValueToObject(context_, value, nullptr);
  if (!object || JSObjectIsFunction(context_, object)) return std::nullopt;
  // An object met again beside itself, not inside it, is not on the path, so it is converted and
  // charged again.
  if (path_.size() >= maximumValueDepth || std::ranges::find(path_, object) != path_.end()) return std::nullopt;
  path_.push_back(object);
  auto converted = JSValueIsArray(context_, value) ? convertArray(object) : convertObject(object);
  path_.pop_back();
  return converted;
}

std::optional<Value> ValueReader::convertArray(JSObjectRef array) {
  auto length = arrayLength(context_, array);
  // The whole length is charged before any element is read, so an array of a million holes costs a
  // million elements.
  if (!length || !take(*length)) return std::nullopt;
  Value result = Value::array();
  for (unsigned i = 0; i < static_cast<unsigned>(*length); ++i) {
    JSValueRef exception = nullptr;
    JSValueRef element = JSObjectGetPropertyAtIndex(context_, array, i, &exception);
    if (exception || !element) return std::nullopt;
    auto converted = convert(element);
    if (!converted) return std::nullopt;
    result.push_back(std::move(*converted));
  }
  return std::optional<Value>(std::move(result));
}

std::optional<Value> ValueReader::convertObject(JSObjectRef object) {
  JSObjectRef keys = keysOf(object);
  auto count = keys ? arrayLength(context_, keys) : std::nullopt;
  if (!count || !take(*count)) return std::nullopt;
  Value result = Value::object();
  for (unsigned i = 0; i < static_cast<unsigned>(*count); ++i) {
    JsString name(keyAt(context_, keys, i));
    // Each name is charged as it is read. The walk stops at the first failure, and the partial
    // result is dropped.
    if (!name.get() || !takeText(JSStringGetLength(name.get()))) return std::nullopt;
    JSValueRef exception = nullptr;
    JSValueRef member = JSObjectGetProperty(context_, object, name.get(), &exception);
    if (exception || !member) return std::nullopt;
    auto converted = convert(member);
    if (!converted) return std::nullopt;
    result[toUtf8(name.get())] = std::move(*converted);
  }
  return std::optional<Value>(std::move(result));
}

}  // namespace host
