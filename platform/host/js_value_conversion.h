#pragma once

#include <JavaScriptCore/JavaScript.h>

#include <string>

#include "platform/host/js_string.h"
#include "platform/host/js_value_reader.h"
#include "platform/host/value.h"

namespace host {

// One value read as `ValueReader::value` reads it, on a budget of its own.
ConvertedValue toValue(JSContextRef context, JSValueRef value);
JSValueRef toJSValue(JSContextRef context, const Value& value);

JSValueRef property(JSContextRef context, JSObjectRef object, const char* name);
void setProperty(JSContextRef context, JSObjectRef object, const char* name, JSValueRef value);

// A TypeError of the context's own with `message`, so that the bundle's
// `e instanceof TypeError` holds.
JSObjectRef makeTypeError(JSContextRef context, const std::string& message);

}  // namespace host
