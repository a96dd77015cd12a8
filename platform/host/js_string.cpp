#include "platform/host/js_string.h"

#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace host {
namespace {

// ICU counts in int32_t; texts are converted a slice at a time so that no
// length or size of a long text is ever cut to 32 bits.
constexpr size_t sliceUnits = 1 << 20;

// The end of the slice starting at `start`: not between the halves of a pair.
size_t sliceEnd(const UChar* characters, size_t start, size_t length) {
  size_t end = std::min(length, start + sliceUnits);
  if (end < length && U16_IS_LEAD(characters[end - 1]) && U16_IS_TRAIL(characters[end])) --end;
  return end;
}

// The UTF-8 of one slice into `out` (null: only measured); its size.
size_t sliceToUtf8(const UChar* characters, size_t start, size_t end, char* out, size_t capacity) {
  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(out, static_cast<int32_t>(std::min<size_t>(capacity, INT32_MAX)), &written, characters + start,
                     static_cast<int32_t>(end - start), 0xFFFD, nullptr, &status);
  if (status == U_BUFFER_OVERFLOW_ERROR && !out) status = U_ZERO_ERROR;
  return U_SUCCESS(status) ? static_cast<size_t>(written) : 0;
}

std::u16string toUtf16(std::string_view utf8) {
  std::u16string text;
  text.reserve(utf8.size());
  std::u16string slice;
  for (size_t start = 0; start < utf8.size();) {
    size_t end = std::min(utf8.size(), start + sliceUnits);
    // Not inside a character: back up to a lead byte.
    while (end < utf8.size() && end > start && U8_IS_TRAIL(static_cast<uint8_t>(utf8[end]))) --end;
    if (end == start) end = std::min(utf8.size(), start + sliceUnits);
    slice.resize(end - start);
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(reinterpret_cast<UChar*>(slice.data()), static_cast<int32_t>(slice.size()), &length,
                         utf8.data() + start, static_cast<int32_t>(end - start), 0xFFFD, nullptr, &status);
    if (U_SUCCESS(status)) text.append(slice.data(), static_cast<size_t>(length));
    start = end;
  }
  return text;
}

}  // namespace

JsString::JsString(std::string_view utf8) {
  std::u16string text = toUtf16(utf8);
  string_ = JSStringCreateWithCharacters(reinterpret_cast<const JSChar*>(text.data()), text.size());
}

std::string toUtf8(JSStringRef string, size_t units) {
  size_t length = std::min(JSStringGetLength(string), units);
  if (length == 0) return {};
  const auto* characters = reinterpret_cast<const UChar*>(JSStringGetCharactersPtr(string));
  if (length < JSStringGetLength(string) && U16_IS_LEAD(characters[length - 1]) && U16_IS_TRAIL(characters[length])) {
    --length;
  }
  // Measured first, so that the text takes only the memory it needs.
  size_t size = 0;
  for (size_t start = 0; start < length;) {
    size_t end = sliceEnd(characters, start, length);
    size += sliceToUtf8(characters, start, end, nullptr, 0);
    start = end;
  }
  std::string text(size, '\0');
  size_t at = 0;
  for (size_t start = 0; start < length && at < size;) {
    size_t end = sliceEnd(characters, start, length);
    at += sliceToUtf8(characters, start, end, text.data() + at, size - at);
    start = end;
  }
  text.resize(at);
  return text;
}

std::string toDisplayString(JSContextRef context, JSValueRef value) {
  JSValueRef exception = nullptr;
  JSStringRef string = JSValueToStringCopy(context, value, &exception);
  if (!string) return "";
  return toUtf8(JsString(string).get());
}

}  // namespace host
