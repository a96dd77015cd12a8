/*
 * Writes compact JSON into a caller's string and checks that calls come in a valid order. A stack
 * of levels records each open object or array and whether it holds anything yet, so a comma goes
 * before every element except the first. awaitingValue_ marks an object member whose name is
 * written but whose value is not. complete_ refuses anything after the top-level value. Strings
 * are checked as UTF-8, then copied in runs between the bytes that need escaping.
 */
#include "store/foundation_json_writer.h"

#include <array>
#include <charconv>

#include "store/utf8_text.h"

namespace store {
namespace {

foundation::Error invalidValue(std::string description) {
  // The platform encoder's "invalid value" error.
  return foundation::Error{"NSCocoaErrorDomain", 4866, std::move(description)};
}

// The bytes each byte becomes inside a JSON string: 1, or 2 ("\n"), or 6 ("\u001f").
constexpr auto escapedWidths = [] {
  std::array<unsigned char, 256> widths{};
  for (int c = 0; c < 256; ++c) widths[c] = 1;
  for (int c = 0; c < 0x20; ++c) widths[c] = 6;
  // This overrides the six-byte width for the five control characters that have a short escape.
  for (int c : {'"', '\\', '/', '\b', '\f', '\n', '\r', '\t'}) widths[c] = 2;
  return widths;
}();

bool needsEscape(char c) { return escapedWidths[static_cast<unsigned char>(c)] != 1; }

void appendEscape(std::string& out, char c) {
  switch (c) {
    case '"':
      out += "\\\"";
      return;
    case '\\':
      out += "\\\\";
      return;
    case '/':
      out += "\\/";
      return;
    case '\b':
      out += "\\b";
      return;
    case '\f':
      out += "\\f";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\t':
      out += "\\t";
      return;
    default: {
      static constexpr char hex[] = "0123456789abcdef";
      auto byte = static_cast<unsigned char>(c);
      out += "\\u00";
      out += hex[byte >> 4];
      out += hex[byte & 0xF];
    }
  }
}

}  // namespace

JsonWriter::Failure FoundationJsonWriter::beforeValue() {
  if (complete_) return invalidValue("A JSON document holds one top-level value.");
  // At top level there is nothing to separate, so the first value goes in as it is.
  if (levels_.empty()) return std::nullopt;
  Level& level = levels_.back();
  if (level.container == Container::object) {
    // Inside an object the comma was already written by key, so a value only has to follow a name.
    if (!awaitingValue_) return invalidValue("An object member needs a name before its value.");
    awaitingValue_ = false;
    return std::nullopt;
  }
  if (!level.empty) out_ += ',';
  level.empty = false;
  return std::nullopt;
}

JsonWriter::Failure FoundationJsonWriter::beginObject() {
  if (auto failure = beforeValue()) return failure;
  out_ += '{';
  levels_.push_back({Container::object});
  return std::nullopt;
}

JsonWriter::Failure FoundationJsonWriter::beginArray() {
  if (auto failure = beforeValue()) return failure;
  out_ += '[';
  levels_.push_back({Container::array});
  return std::nullopt;
}

JsonWriter::Failure FoundationJsonWriter::key(std::string_view name) {
  if (levels_.empty() || levels_.back().container != Container::object || awaitingValue_) {
    return invalidValue("A member name belongs inside an object, before its value.");
  }
  Level& level = levels_.back();
  if (!level.empty) out_ += ',';
  level.empty = false;
  if (auto failure = appendString(name)) return failure;
  out_ += ':';
  awaitingValue_ = true;
  return std::nullopt;
}

JsonWriter::Failure FoundationJsonWriter::close(Container container, char bracket) {
  if (levels_.empty() || levels_.back().container != container || awaitingValue_) {
    return invalidValue("A container was closed out of place.");
  }
  out_ += bracket;
  levels_.pop_back();
  // Closing the outermost container completes the document; closing an inner one leaves complete_
  // false.
  complete_ = levels_.empty();
  return std::nullopt;
}

JsonWriter::Failure FoundationJsonWriter::endObject() { return close(Container::object, '}'); }

JsonWriter::Failure FoundationJsonWriter::endArray() { return close(Container::array, ']'); }

JsonWriter::Failure FoundationJsonWriter::string(std::string_view utf8) {
  if (auto failure = beforeValue()) return failure;
  if (auto failure = appendString(utf8)) return failure;
  complete_ = levels_.empty();
  return std::nullopt;
}

JsonWriter::Failure FoundationJsonWriter::integer(std::int64_t value) {
  if (auto failure = beforeValue()) return failure;
  char digits[24];
  // Twenty-four bytes hold any int64 in decimal with its sign, at most 20 characters for
  // -9223372036854775808, so to_chars cannot run out of room.
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  out_.append(digits, end);
  complete_ = levels_.empty();
  return std::nullopt;
}

size_t FoundationJsonWriter::encodedSize(std::string_view utf8) {
  size_t size = 2;
  for (char c : utf8) size += escapedWidths[static_cast<unsigned char>(c)];
  return size;
}

JsonWriter::Failure FoundationJsonWriter::appendString(std::string_view utf8) {
  // The whole text is checked before anything is appended, so a rejected string adds no quote or
  // byte of its own.
  if (!isWellFormedUtf8(utf8)) return invalidValue("Unable to encode a text that is not valid UTF-8.");
  out_ += '"';
  size_t runStart = 0;
  // Bytes that need no escape, including every byte of a multi-byte UTF-8 sequence, are copied as
  // whole runs rather than one at a time.
  for (size_t i = 0; i < utf8.size(); ++i) {
    if (!needsEscape(utf8[i])) continue;
    out_.append(utf8, runStart, i - runStart);
    appendEscape(out_, utf8[i]);
    runStart = i + 1;
  }
  out_.append(utf8, runStart, std::string_view::npos);
  out_ += '"';
  return std::nullopt;
}

}  // namespace store
