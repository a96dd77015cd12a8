#include "platform/host/js_value_conversion.h"

#include <unicode/ustring.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/host/js_value_description.h"

namespace host {
namespace {

std::u16string toUtf16(std::string_view utf8) {
  if (utf8.empty()) return {};
  std::u16string text(utf8.size(), u'\0');
  int32_t length = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(text.data()), static_cast<int32_t>(text.size()), &length, utf8.data(),
                       static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
  text.resize(U_SUCCESS(status) ? static_cast<size_t>(length) : 0);
  return text;
}

// One walk over a value. `path_` holds the arrays and objects being converted;
// the collector sees each of them through the walk's own stack frames.
class Converter {
 public:
  explicit Converter(JSContextRef context) : context_(context) {}

  // None: the value, or a part of it, is refused.
  std::optional<Value> convert(JSValueRef value) {
    switch (JSValueGetType(context_, value)) {
      case kJSTypeUndefined:
      case kJSTypeNull:
        return Value();
      case kJSTypeBoolean:
        return Value(JSValueToBoolean(context_, value));
      case kJSTypeNumber: {
        double number = JSValueToNumber(context_, value, nullptr);
        if (!std::isfinite(number)) return std::nullopt;
        return Value(number);
      }
      case kJSTypeString:
        return Value(toUtf8(JsString(JSValueToStringCopy(context_, value, nullptr)).get()));
      case kJSTypeObject:
        break;
      default:  // symbols and BigInts
        return std::nullopt;
    }
    JSObjectRef object = JSValueToObject(context_, value, nullptr);
    if (!object || JSObjectIsFunction(context_, object)) return std::nullopt;
    if (path_.size() >= maximumValueDepth || std::ranges::find(path_, object) != path_.end()) return std::nullopt;
    path_.push_back(object);
    auto converted = JSValueIsArray(context_, value) ? convertArray(object) : convertObject(object);
    path_.pop_back();
    return converted;
  }

 private:
  // Counts `count` more elements or members; false past the limit.
  bool take(double count) {
    if (!(count >= 0) || count > double(maximumValueElements - elements_)) return false;
    elements_ += static_cast<size_t>(count);
    return true;
  }

  // A property that throws on reading reads as missing.
  JSValueRef member(JSValueRef read, JSValueRef exception) const {
    return read && !exception ? read : JSValueMakeUndefined(context_);
  }

  std::optional<Value> convertArray(JSObjectRef array) {
    double length = JSValueToNumber(context_, property(context_, array, "length"), nullptr);
    if (!take(length)) return std::nullopt;
    Value result = Value::array();
    for (unsigned i = 0; i < static_cast<unsigned>(length); ++i) {
      JSValueRef exception = nullptr;
      JSValueRef element = JSObjectGetPropertyAtIndex(context_, array, i, &exception);
      auto converted = convert(member(element, exception));
      if (!converted) return std::nullopt;
      result.push_back(std::move(*converted));
    }
    return std::optional<Value>(std::move(result));
  }

  std::optional<Value> convertObject(JSObjectRef object) {
    JsPropertyNames names(context_, object);
    if (!take(double(names.size()))) return std::nullopt;
    Value result = Value::object();
    for (size_t i = 0, n = names.size(); i < n; ++i) {
      JSValueRef exception = nullptr;
      JSValueRef value = JSObjectGetProperty(context_, object, names[i], &exception);
      auto converted = convert(member(value, exception));
      if (!converted) return std::nullopt;
      result[toUtf8(names[i])] = std::move(*converted);
    }
    return std::optional<Value>(std::move(result));
  }

  JSContextRef context_;
  std::vector<JSObjectRef> path_;
  size_t elements_ = 0;
};

}  // namespace

JsString::JsString(std::string_view utf8) {
  std::u16string text = toUtf16(utf8);
  string_ = JSStringCreateWithCharacters(reinterpret_cast<const JSChar*>(text.data()), text.size());
}

std::string toUtf8(JSStringRef string) {
  const JSChar* characters = JSStringGetCharactersPtr(string);
  auto length = static_cast<int32_t>(JSStringGetLength(string));
  if (length == 0) return {};
  std::string text(static_cast<size_t>(length) * 3, '\0');
  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(text.data(), static_cast<int32_t>(text.size()), &written,
                     reinterpret_cast<const UChar*>(characters), length, 0xFFFD, nullptr, &status);
  text.resize(U_SUCCESS(status) ? static_cast<size_t>(written) : 0);
  return text;
}

std::string toDisplayString(JSContextRef context, JSValueRef value) {
  JSValueRef exception = nullptr;
  JSStringRef string = JSValueToStringCopy(context, value, &exception);
  if (!string) return "";
  return toUtf8(JsString(string).get());
}

ConvertedValue toValue(JSContextRef context, JSValueRef value) {
  if (auto converted = Converter(context).convert(value)) return std::move(*converted);
  return RefusedValue{describeJsValue(context, value)};
}

JSValueRef toJSValue(JSContextRef context, const Value& value) {
  switch (value.type()) {
    case Value::value_t::null:
    case Value::value_t::discarded:
    case Value::value_t::binary:
      return JSValueMakeNull(context);
    case Value::value_t::boolean:
      return JSValueMakeBoolean(context, value.get<bool>());
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
    case Value::value_t::number_float:
      return JSValueMakeNumber(context, value.get<double>());
    case Value::value_t::string:
      return JSValueMakeString(context, JsString(value.get_ref<const std::string&>()).get());
    case Value::value_t::array: {
      // Built in place: the collector does not see elements held in native memory.
      JSObjectRef array = JSObjectMakeArray(context, 0, nullptr, nullptr);
      unsigned index = 0;
      for (const auto& element : value) {
        JSObjectSetPropertyAtIndex(context, array, index++, toJSValue(context, element), nullptr);
      }
      return array;
    }
    case Value::value_t::object: {
      JSObjectRef object = JSObjectMake(context, nullptr, nullptr);
      for (const auto& [name, member] : value.items()) {
        JSObjectSetProperty(context, object, JsString(name).get(), toJSValue(context, member), kJSPropertyAttributeNone,
                            nullptr);
      }
      return object;
    }
  }
  return JSValueMakeNull(context);
}

JSValueRef property(JSContextRef context, JSObjectRef object, const char* name) {
  return JSObjectGetProperty(context, object, JsString(name).get(), nullptr);
}

void setProperty(JSContextRef context, JSObjectRef object, const char* name, JSValueRef value) {
  JSObjectSetProperty(context, object, JsString(name).get(), value, kJSPropertyAttributeNone, nullptr);
}

JSObjectRef makeTypeError(JSContextRef context, const std::string& message) {
  JSValueRef text = JSValueMakeString(context, JsString(message).get());
  JSObjectRef error = JSObjectMakeError(context, 1, &text, nullptr);
  setProperty(context, error, "name", JSValueMakeString(context, JsString("TypeError").get()));
  return error;
}

}  // namespace host
