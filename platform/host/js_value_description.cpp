/*
 * Turns any JavaScript value into a short diagnostic text. A single-use `Describer` walks the
 * value depth first and appends to one text. Each step checks `full()`, so once the text passes
 * `maximumShownLength` bytes nothing more is read, and `shownText` gets a bounded string. Objects
 * on the current path give `[Circular]`, and the walk stops at `maximumValueDepth`. Every read
 * that can throw goes through an exception slot, so a throwing getter shows as `[threw …]` in
 * place instead of ending the description.
 */
#include "platform/host/js_value_description.h"

#include <algorithm>
#include <vector>

#include "platform/host/js_intrinsics.h"
#include "platform/host/js_string.h"
#include "platform/host/js_value_reader.h"
#include "platform/host/value.h"
#include "platform/host/value_display.h"

namespace host {
namespace {

std::string quoted(const std::string& text) {
  // Writes a compact JSON string literal; the replace handler has `dump` write U+FFFD for bytes
  // that are not UTF-8 instead of throwing.
  return Value(text).dump(-1, ' ', false, Value::error_handler_t::replace);
}

// `String(value)` up to a little more than a line shows, so that a long text
// is never copied whole; empty when the conversion throws.
std::string shownPrefix(JSContextRef context, JSValueRef value) {
  JSValueRef exception = nullptr;
  JSStringRef string = JSValueToStringCopy(context, value, &exception);
  if (!string) return "";
  // One unit more than is shown, so a longer text still makes the result pass
  // `maximumShownLength`.
  return toUtf8(JsString(string).get(), maximumShownLength + 1);
}

class Describer {
 public:
  explicit Describer(JSContextRef context) : context_(context), intrinsics_(intrinsicsOf(context)) {}

  std::string describe(JSValueRef value) && {
    add(value);
    return shownText(std::move(text_));
  }

  std::string describeThrown(JSValueRef thrown) && {
    addThrown(thrown);
    return shownText(std::move(text_));
  }

 private:
  bool full() const { return text_.size() > maximumShownLength; }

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
        text_ += quoted(shownPrefix(context_, value));
        return;
      case kJSTypeSymbol:
        text_ += symbolText(value);
        return;
      case kJSTypeBigInt:
        text_ += shownPrefix(context_, value) + "n";
        return;
      case kJSTypeObject:
        break;
      default:  // booleans and numbers, NaN and the infinities included
        text_ += shownPrefix(context_, value);
        return;
    }
    JSObjectRef object = JSValueToObject(context_, value, nullptr);
    if (!object) return;
    // Functions are checked first, so their properties are never walked.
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

  void addThrown(JSValueRef thrown) { text_ += "[threw " + shownPrefix(context_, thrown) + "]"; }

  // The read's value, or what it threw.
  void addRead(JSValueRef value, JSValueRef exception) {
    // A read that yields null without throwing is shown as having thrown undefined.
    if (exception || !value) return addThrown(exception ? exception : JSValueMakeUndefined(context_));
    add(value);
  }

  void addArray(JSObjectRef array) {
    JSValueRef exception = nullptr;
    JSValueRef lengthValue = JSObjectGetProperty(context_, array, JsString("length").get(), &exception);
    double length = lengthValue && !exception ? JSValueToNumber(context_, lengthValue, nullptr) : 0;
    // The negated test also catches NaN. A length of 2000000 prints `Array(2000000)`; a `length`
    // read that throws leaves 0 and prints `[]`.
    if (!(length >= 0 && length <= double(maximumValueElements))) {
      text_ += "Array(" + shownPrefix(context_, JSValueMakeNumber(context_, length)) + ")";
      return;
    }
    text_ += "[";
    for (unsigned i = 0; i < static_cast<unsigned>(length) && !full(); ++i) {
      if (i) text_ += ",";
      exception = nullptr;
      JSValueRef element = JSObjectGetPropertyAtIndex(context_, array, i, &exception);
      addRead(element, exception);
    }
    text_ += "]";
  }

  void addObject(JSObjectRef object) {
    JSValueRef exception = nullptr;
    JSValueRef argument = object;
    JSValueRef keys = intrinsics_.objectKeys
                          ? JSObjectCallAsFunction(context_, intrinsics_.objectKeys, nullptr, 1, &argument, &exception)
                          : nullptr;
    if (exception || !keys || !JSValueIsObject(context_, keys)) {
      return addThrown(exception ? exception : JSValueMakeUndefined(context_));
    }
    JSObjectRef list = JSValueToObject(context_, keys, nullptr);
    text_ += "{";
    // The key count is never read. The loop stops at the first index that does not hold a string,
    // which is the end of the list.
    for (unsigned i = 0; !full(); ++i) {
      JSValueRef key = JSObjectGetPropertyAtIndex(context_, list, i, nullptr);
      if (!key || !JSValueIsString(context_, key)) break;
      if (i) text_ += ",";
      JsString name(JSValueToStringCopy(context_, key, nullptr));
      text_ += quoted(toUtf8(name.get(), maximumShownLength + 1)) + ":";
      exception = nullptr;
      JSValueRef member = JSObjectGetProperty(context_, object, name.get(), &exception);
      addRead(member, exception);
    }
    text_ += "}";
  }

  // `String(symbol)`; the conversion of `shownPrefix` throws for a symbol.
  std::string symbolText(JSValueRef symbol) const {
    JSValueRef exception = nullptr;
    JSValueRef shown = intrinsics_.string
                           ? JSObjectCallAsFunction(context_, intrinsics_.string, nullptr, 1, &symbol, &exception)
                           : nullptr;
    // Any failure of the call gives the bare `Symbol()`.
    if (!shown || exception || !JSValueIsString(context_, shown)) return "Symbol()";
    return shownPrefix(context_, shown);
  }

  JSContextRef context_;
  JsIntrinsics intrinsics_;
  std::vector<JSObjectRef> path_;
  std::string text_;
};

}  // namespace

// Each description gets its own `Describer`, since both entry points move the text out and leave
// it spent.
std::string describeJsValue(JSContextRef context, JSValueRef value) { return Describer(context).describe(value); }

std::string describeThrown(JSContextRef context, JSValueRef thrown) {
  return Describer(context).describeThrown(thrown);
}

}  // namespace host
