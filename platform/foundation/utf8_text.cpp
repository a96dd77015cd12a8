#include "platform/foundation/utf8_text.h"

#include <unicode/utf8.h>

#include <cstdint>
#include <cstring>

namespace foundation {
namespace {

// SQLite keeps values below 2 GiB, so ICU's 32-bit offsets reach every byte.
struct Utf8Cursor {
  const std::uint8_t* bytes;
  std::int32_t length;
  std::int32_t position = 0;

  explicit Utf8Cursor(std::string_view text)
      : bytes(reinterpret_cast<const std::uint8_t*>(text.data())), length(static_cast<std::int32_t>(text.size())) {}

  // Skips a run of ASCII, the common case, without decoding: eight bytes at a
  // time while none of them has its high bit set.
  void skipAscii() {
    while (length - position >= 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes + position, sizeof word);
      if (word & 0x8080808080808080ULL) break;
      position += 8;
    }
    while (position < length && bytes[position] < 0x80) ++position;
  }
  bool atEnd() const { return position >= length; }
  // The next code point, or a negative value for an ill-formed subpart.
  UChar32 next() {
    UChar32 c;
    U8_NEXT(bytes, position, length, c);
    return c;
  }
};

}  // namespace

bool isWellFormedUtf8(std::string_view bytes) {
  Utf8Cursor cursor(bytes);
  for (cursor.skipAscii(); !cursor.atEnd(); cursor.skipAscii()) {
    if (cursor.next() < 0) return false;
  }
  return true;
}

std::string replacingIllFormedUtf8(std::string_view bytes) {
  if (isWellFormedUtf8(bytes)) return std::string(bytes);
  std::string text;
  text.reserve(bytes.size() + 8);
  Utf8Cursor cursor(bytes);
  while (!cursor.atEnd()) {
    std::int32_t start = cursor.position;
    if (cursor.next() < 0) {
      text += "\xEF\xBF\xBD";
    } else {
      text.append(bytes.substr(static_cast<size_t>(start), static_cast<size_t>(cursor.position - start)));
    }
  }
  return text;
}

}  // namespace foundation
