#include "platform/host/js_value_conversion.h"

#include <unicode/ustring.h>

namespace host {
namespace {

constexpr int maximumDepth = 64;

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

Value toValueAt(JSContextRef context, JSValueRef value, int depth) {
  switch (JSValueGetType(context, value)) {
    case kJSTypeUndefined:
    case kJSTypeNull:
    case kJSTypeSymbol:
      return nullptr;
    case kJSTypeBoolean:
      return JSValueToBoolean(context, value);
    case kJSTypeNumber:
      return JSValueToNumber(context, value, nullptr);
    case kJSTypeString:
      return toUtf8(JsString(JSValueToStringCopy(context, value, nullptr)).get());
    default:
      break;
  }
  if (depth >= maximumDepth) return nullptr;
  JSObjectRef object = JSValueToObject(context, value, nullptr);
  if (!object || JSObjectIsFunction(context, object)) return nullptr;
  if (JSValueIsArray(context, value)) {
    Value array = Value::array();
    double length = JSValueToNumber(context, property(context, object, "length"), nullptr);
    for (unsigned i = 0; i < length; ++i) {
      array.push_back(toValueAt(context, JSObjectGetPropertyAtIndex(context, object, i, nullptr), depth + 1));
    }
    return array;
  }
  Value result = Value::object();
  JsPropertyNames names(context, object);
  for (size_t i = 0, n = names.size(); i < n; ++i) {
    JSStringRef name = names[i];
    result[toUtf8(name)] = toValueAt(context, JSObjectGetProperty(context, object, name, nullptr), depth + 1);
  }
  return result;
}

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

Value toValue(JSContextRef context, JSValueRef value) { return toValueAt(context, value, 0); }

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
