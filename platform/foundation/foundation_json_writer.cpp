#include "platform/foundation/foundation_json_writer.h"

#include <unicode/utf8.h>

#include <charconv>
#include <cstring>

namespace foundation {
namespace {

Error invalidValue(std::string description) {
  // The platform encoder's "invalid value" error.
  return Error{"NSCocoaErrorDomain", 4866, std::move(description)};
}

Error writeFailed() { return Error{"NSCocoaErrorDomain", 512, "The file couldn\u2019t be saved."}; }

// Whether any of the eight bytes of `word` needs more than copying: a control
// character, '"', '\\', '/', or a byte of a multi-byte sequence, which is checked.
bool needsAttention(std::uint64_t word) {
  constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
  auto hasZeroByte = [&](std::uint64_t v) { return (v - ones) & ~v & highs; };
  std::uint64_t below0x20 = (word - ones * 0x20) & ~word & highs;
  return ((word & highs) | below0x20 | hasZeroByte(word ^ (ones * '"')) | hasZeroByte(word ^ (ones * '\\')) |
          hasZeroByte(word ^ (ones * '/'))) != 0;
}

// The escape of an ASCII byte inside a JSON string, or null when it stands as it is.
const char* escapeOf(unsigned char c) {
  static constexpr const char* controls[0x20] = {
      "\\u0000", "\\u0001", "\\u0002", "\\u0003", "\\u0004", "\\u0005", "\\u0006", "\\u0007",
      "\\b",     "\\t",     "\\n",     "\\u000b", "\\f",     "\\r",     "\\u000e", "\\u000f",
      "\\u0010", "\\u0011", "\\u0012", "\\u0013", "\\u0014", "\\u0015", "\\u0016", "\\u0017",
      "\\u0018", "\\u0019", "\\u001a", "\\u001b", "\\u001c", "\\u001d", "\\u001e", "\\u001f",
  };
  if (c < 0x20) return controls[c];
  if (c == '"') return "\\\"";
  if (c == '\\') return "\\\\";
  if (c == '/') return "\\/";
  return nullptr;
}

}  // namespace

JsonWriter::Failure FoundationJsonWriter::beforeValue() {
  if (writeFailure_) return writeFailure_;
  if (complete_) return invalidValue("A JSON document holds one top-level value.");
  if (levels_.empty()) return std::nullopt;
  Level& level = levels_.back();
  if (level.container == Container::object) {
    if (!awaitingValue_) return invalidValue("An object member needs a name before its value.");
    awaitingValue_ = false;
    return std::nullopt;
  }
  if (!level.empty) out_ += ',';
  level.empty = false;
  return std::nullopt;
}

// Hands a full chunk to the file; values end here, so a chunk never splits a call.
JsonWriter::Failure FoundationJsonWriter::afterValue() {
  complete_ = levels_.empty();
  if (file_ && out_.size() >= AtomicFileWriter::chunkSize) return flush();
  return std::nullopt;
}

JsonWriter::Failure FoundationJsonWriter::flush() {
  if (writeFailure_ || !file_ || out_.empty()) return writeFailure_;
  if (!file_->write(out_)) writeFailure_ = writeFailed();
  out_.clear();
  return writeFailure_;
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
  if (writeFailure_) return writeFailure_;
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
  if (writeFailure_) return writeFailure_;
  if (levels_.empty() || levels_.back().container != container || awaitingValue_) {
    return invalidValue("A container was closed out of place.");
  }
  out_ += bracket;
  levels_.pop_back();
  return afterValue();
}

JsonWriter::Failure FoundationJsonWriter::endObject() { return close(Container::object, '}'); }

JsonWriter::Failure FoundationJsonWriter::endArray() { return close(Container::array, ']'); }

JsonWriter::Failure FoundationJsonWriter::string(std::string_view utf8) {
  if (auto failure = beforeValue()) return failure;
  if (auto failure = appendString(utf8)) return failure;
  return afterValue();
}

JsonWriter::Failure FoundationJsonWriter::integer(std::int64_t value) {
  if (auto failure = beforeValue()) return failure;
  char digits[24];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
  out_.append(digits, end);
  return afterValue();
}

// One pass both checks the UTF-8 and escapes: runs of plain bytes, eight at a
// time, are copied whole. A text that fails leaves nothing of itself behind.
JsonWriter::Failure FoundationJsonWriter::appendString(std::string_view utf8) {
  const size_t start = out_.size();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(utf8.data());
  // SQLite keeps values below 2 GiB, so ICU's 32-bit offsets reach every byte.
  const auto length = static_cast<std::int32_t>(utf8.size());
  out_ += '"';
  std::int32_t runStart = 0, i = 0;
  while (i < length) {
    if (length - i >= 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes + i, sizeof word);
      if (!needsAttention(word)) {
        i += 8;
        continue;
      }
    }
    if (bytes[i] >= 0x80) {
      UChar32 c;
      U8_NEXT(bytes, i, length, c);
      if (c < 0) {
        out_.resize(start);
        return invalidValue("Unable to encode a text that is not valid UTF-8.");
      }
      continue;
    }
    if (const char* escape = escapeOf(bytes[i])) {
      out_.append(utf8.data() + runStart, static_cast<size_t>(i - runStart));
      out_ += escape;
      runStart = i + 1;
    }
    ++i;
  }
  out_.append(utf8.data() + runStart, static_cast<size_t>(length - runStart));
  out_ += '"';
  return std::nullopt;
}

}  // namespace foundation
