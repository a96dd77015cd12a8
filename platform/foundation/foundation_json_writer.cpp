#include "platform/foundation/foundation_json_writer.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/foundation/utf8_text.h"
#include "platform/foundation/word_scan.h"

namespace foundation {
namespace {

Error invalidValue(std::string description) {
  // The platform encoder's "invalid value" error.
  return Error{"NSCocoaErrorDomain", 4866, std::move(description)};
}

Error writeFailed() { return Error{"NSCocoaErrorDomain", 512, "The file couldn\u2019t be saved."}; }

// What each byte becomes inside a JSON string: itself (width 1), a short
// escape such as "\\n" (width 2) or a "\\u00XX" escape (width 6).
struct Escapes {
  std::array<std::uint8_t, 256> width{};
  std::array<std::array<char, 6>, 256> text{};
};

constexpr Escapes escapes = [] {
  Escapes table;
  constexpr char hex[] = "0123456789abcdef";
  for (int c = 0; c < 256; ++c) {
    table.width[c] = 1;
    table.text[c][0] = static_cast<char>(c);
  }
  for (int c = 0; c < 0x20; ++c) {
    table.width[c] = 6;
    table.text[c] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
  }
  const std::pair<char, char> shortForms[] = {{'"', '"'},  {'\\', '\\'}, {'/', '/'},  {'\b', 'b'},
                                              {'\f', 'f'}, {'\n', 'n'},  {'\r', 'r'}, {'\t', 't'}};
  for (auto [c, letter] : shortForms) {
    table.width[static_cast<unsigned char>(c)] = 2;
    table.text[static_cast<unsigned char>(c)] = {'\\', letter};
  }
  return table;
}();

// '"', '\\' and '/': each becomes a two-byte escape.
std::uint64_t shortEscapedBytes(std::uint64_t word) {
  return word_scan::bytesEqual(word, '"') | word_scan::bytesEqual(word, '\\') | word_scan::bytesEqual(word, '/');
}

// The bytes `utf8` takes escaped, and whether any of its bytes is not ASCII.
std::pair<size_t, bool> escapedSize(std::string_view utf8) {
  size_t size = utf8.size(), i = 0;
  std::uint64_t seen = 0;
  for (; i + 8 <= utf8.size(); i += 8) {
    std::uint64_t word = word_scan::load(utf8.data() + i);
    seen |= word;
    if (word_scan::bytesBelow0x20(word)) {
      for (size_t k = i; k < i + 8; ++k) size += escapes.width[static_cast<unsigned char>(utf8[k])] - 1U;
    } else {
      size += word_scan::countMarked(shortEscapedBytes(word));
    }
  }
  for (; i < utf8.size(); ++i) {
    seen |= static_cast<unsigned char>(utf8[i]);
    size += escapes.width[static_cast<unsigned char>(utf8[i])] - 1U;
  }
  return {size, word_scan::bytesAboveAscii(seen) != 0};
}

// Writes `utf8` escaped from `out` on; gives the end. Finds the bytes to escape
// eight at a time and copies the runs between them whole. Writes up to
// `writeSlack` bytes past the end it gives.
constexpr size_t writeSlack = 8;
char* writeEscaped(std::string_view utf8, char* out) {
  auto put = [&](unsigned char c) {
    std::memcpy(out, escapes.text[c].data(), escapes.text[c].size());
    out += escapes.width[c];
  };
  const char* in = utf8.data();
  const char* const end = in + utf8.size();
  while (end - in >= 8) {
    const std::uint64_t word = word_scan::load(in);
    std::uint64_t marks = shortEscapedBytes(word) | word_scan::bytesBelow0x20(word);
    // The clean bytes go out eight at a time; the part past the run is then
    // overwritten. Each word moves the input on by eight whatever it holds, so
    // the next word's load never waits for this word's escapes.
    unsigned done = 0;  // bytes of the word already out
    for (; marks; marks &= marks - 1) {
      const unsigned at = word_scan::firstMarked(marks);
      const std::uint64_t rest = word >> (8 * done);
      std::memcpy(out, &rest, sizeof rest);
      out += at - done;
      put(static_cast<unsigned char>(in[at]));
      done = at + 1;
    }
    if (done < 8) {
      const std::uint64_t rest = word >> (8 * done);
      std::memcpy(out, &rest, sizeof rest);
      out += 8 - done;
    }
    in += 8;
  }
  for (; in < end; ++in) put(static_cast<unsigned char>(*in));
  return out;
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

// Two quick passes: the escaped size first, so that the text is then written
// straight into its place without growing the output piece by piece.
JsonWriter::Failure FoundationJsonWriter::appendString(std::string_view utf8) {
  auto [size, nonAscii] = escapedSize(utf8);
  if (nonAscii && !isWellFormedUtf8(utf8)) return invalidValue("Unable to encode a text that is not valid UTF-8.");
  const size_t start = out_.size();
  out_.resize(start + size + 2 + writeSlack);
  char* end = out_.data() + start;
  *end++ = '"';
  end = writeEscaped(utf8, end);
  *end++ = '"';
  out_.resize(static_cast<size_t>(end - out_.data()));
  return std::nullopt;
}

}  // namespace foundation
