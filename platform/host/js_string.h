#pragma once

#include <JavaScriptCore/JavaScript.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

// UTF-16 from the engine to UTF-8 (lone surrogates become U+FFFD); zero
// characters are kept. At most `units` code units are taken, never half of a
// surrogate pair.
std::string toUtf8(JSStringRef string, size_t units = SIZE_MAX);
// `String(value)`, or the empty text when that throws.
std::string toDisplayString(JSContextRef context, JSValueRef value);

}  // namespace host
