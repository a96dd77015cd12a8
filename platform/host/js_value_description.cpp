#include "platform/host/js_value_description.h"

#include <algorithm>
#include <vector>

#include "platform/host/js_value_conversion.h"
#include "platform/host/value.h"

namespace host {
namespace {

constexpr size_t maximumLength = 300;

class Describer {
 public:
  explicit Describer(JSContextRef context) : context_(context) {}

  std::string describe(JSValueRef value) && {
    add(value);
    if (full()) {
      size_t cut = maximumLength;
      while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
      text_ = text_.substr(0, cut) + "…";
    }
    return std::move(text_);
  }

 private:
  bool full() const { return text_.size() > maximumLength; }

  void add(JSValueRef value) {
    if (full()) return;
    switch (JSValueGetType(context_, value)) {
      case kJSTypeUndefined:
        text_ += "undefined";
        return;
      case kJSTypeNull:
        text_ += "null";
        return;
      case kJSTypeString:
        text_ += Value(toDisplayString(context_, value)).dump(-1, ' ', false, Value::error_handler_t::replace);
        return;
      case kJSTypeSymbol:
        text_ += symbolText(value);
        return;
      case kJSTypeBigInt:
        text_ += toDisplayString(context_, value) + "n";
        return;
      case kJSTypeObject:
        break;
      default:  // booleans and numbers, NaN and the infinities included
        text_ += toDisplayString(context_, value);
        return;
    }
    JSObjectRef object = JSValueToObject(context_, value, nullptr);
    if (!object) return;
    if (JSObjectIsFunction(context_, object)) {
      text_ += "[Function]";
    } else if (std::ranges::find(path_, object) != path_.end()) {
      text_ += "[Circular]";
    } else if (path_.size() >= maximumValueDepth) {
      text_ += "…";
    } else {
      path_.push_back(object);
      if (JSValueIsArray(context_, value)) {
        addArray(object);
      } else {
        addObject(object);
      }
      path_.pop_back();
    }
  }

  void addArray(JSObjectRef array) {
    double length = JSValueToNumber(context_, property(context_, array, "length"), nullptr);
    if (!(length >= 0 && length <= double(maximumValueElements))) {
      text_ += "Array(" + toDisplayString(context_, JSValueMakeNumber(context_, length)) + ")";
      return;
    }
    text_ += "[";
    for (unsigned i = 0; i < static_cast<unsigned>(length) && !full(); ++i) {
      if (i) text_ += ",";
      JSValueRef exception = nullptr;
      JSValueRef element = JSObjectGetPropertyAtIndex(context_, array, i, &exception);
      add(element && !exception ? element : JSValueMakeUndefined(context_));
    }
    text_ += "]";
  }

  void addObject(JSObjectRef object) {
    JsPropertyNames names(context_, object);
    text_ += "{";
    for (size_t i = 0, n = names.size(); i < n && !full(); ++i) {
      if (i) text_ += ",";
      text_ += Value(toUtf8(names[i])).dump(-1, ' ', false, Value::error_handler_t::replace) + ":";
      JSValueRef exception = nullptr;
      JSValueRef member = JSObjectGetProperty(context_, object, names[i], &exception);
      add(member && !exception ? member : JSValueMakeUndefined(context_));
    }
    text_ += "}";
  }

  // `String(symbol)`; the conversion of `toDisplayString` throws for a symbol.
  std::string symbolText(JSValueRef symbol) const {
    JSValueRef exception = nullptr;
    JSValueRef string = property(context_, JSContextGetGlobalObject(context_), "String");
    JSObjectRef function = JSValueIsObject(context_, string) ? JSValueToObject(context_, string, nullptr) : nullptr;
    JSValueRef shown =
        function ? JSObjectCallAsFunction(context_, function, nullptr, 1, &symbol, &exception) : nullptr;
    if (!shown || exception || !JSValueIsString(context_, shown)) return "Symbol()";
    return toDisplayString(context_, shown);
  }

  JSContextRef context_;
  std::vector<JSObjectRef> path_;
  std::string text_;
};

}  // namespace

std::string describeJsValue(JSContextRef context, JSValueRef value) { return Describer(context).describe(value); }

}  // namespace host
