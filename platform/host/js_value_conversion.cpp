/*
 * Carries values between the engine and the host's `Value` tree, and wraps the engine calls for
 * named properties and TypeErrors. `toValue` hands the work to a fresh `ValueReader`. `toJSValue`
 * walks the `Value` recursively and builds each array and object inside the context. The property
 * helpers pass no exception slot, so what a getter or setter throws is not reported to the caller.
 */
#include "platform/host/js_value_conversion.h"

#include "platform/host/js_intrinsics.h"

namespace host {

// A new reader with the default `ValueBudget`, so the budget spent here is never shared with
// another call.
ConvertedValue toValue(JSContextRef context, JSValueRef value) { return ValueReader(context).value(value); }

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
      // Every number goes through a double, so an integer past 2^53 takes the nearest double:
      // 9007199254740993 arrives as 9007199254740992.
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
  // `typeError` may be null. In that case, or when constructing throws or yields nothing, the
  // plain error below is used.
  if (JSObjectRef constructor = intrinsicsOf(context).typeError) {
    JSValueRef exception = nullptr;
    JSObjectRef error = JSObjectCallAsConstructor(context, constructor, 1, &text, &exception);
    if (error && !exception) return error;
  }
  // A context without its own constructor still gets an error of that name.
  JSObjectRef error = JSObjectMakeError(context, 1, &text, nullptr);
  setProperty(context, error, "name", JSValueMakeString(context, JsString("TypeError").get()));
  return error;
}

}  // namespace host
