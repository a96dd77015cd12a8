#pragma once

#include <JavaScriptCore/JavaScript.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>

#include "platform/host/value.h"

namespace host {

// Owns one reference to a JavaScript string.
class JsString {
 public:
  explicit JsString(std::string_view utf8);
  explicit JsString(JSStringRef adopted) : string_(adopted) {}
  ~JsString() {
    if (string_) JSStringRelease(string_);
  }
  JsString(const JsString&) = delete;
  JsString& operator=(const JsString&) = delete;
  JSStringRef get() const { return string_; }

 private:
  JSStringRef string_;
};

// Owns the list of an object's enumerable property names.
class JsPropertyNames {
 public:
  JsPropertyNames(JSContextRef context, JSObjectRef object) : names_(JSObjectCopyPropertyNames(context, object)) {}
  ~JsPropertyNames() { JSPropertyNameArrayRelease(names_); }
  JsPropertyNames(const JsPropertyNames&) = delete;
  JsPropertyNames& operator=(const JsPropertyNames&) = delete;
  size_t size() const { return JSPropertyNameArrayGetCount(names_); }
  JSStringRef operator[](size_t index) const { return JSPropertyNameArrayGetNameAtIndex(names_, index); }

 private:
  JSPropertyNameArrayRef names_;
};

// UTF-16 from the engine to UTF-8 (lone surrogates become U+FFFD); zero
// characters are kept.
std::string toUtf8(JSStringRef string);
// `String(value)`, or the empty text when that throws.
std::string toDisplayString(JSContextRef context, JSValueRef value);

// The most elements an array may hold, and the most elements and members a
// whole value may hold, counted along every path to them.
inline constexpr size_t maximumValueElements = 1'000'000;
// The deepest nesting of arrays and objects a value may have.
inline constexpr size_t maximumValueDepth = 64;

using ConvertedValue = std::variant<Value, RefusedValue>;

// JavaScript to a bridge value by what the value holds: undefined and an
// array's holes become null. Refused: symbols, BigInts, NaN and infinities,
// functions, an object or array met again inside itself, and values past the
// limits above.
ConvertedValue toValue(JSContextRef context, JSValueRef value);
JSValueRef toJSValue(JSContextRef context, const Value& value);

JSValueRef property(JSContextRef context, JSObjectRef object, const char* name);
void setProperty(JSContextRef context, JSObjectRef object, const char* name, JSValueRef value);

// An Error object named "TypeError" with `message`.
JSObjectRef makeTypeError(JSContextRef context, const std::string& message);

}  // namespace host
