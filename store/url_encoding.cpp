#include "store/url_encoding.h"

namespace store {
namespace {

bool mayStandInURL(unsigned char c) {
  static constexpr std::string_view excluded = "\"<>\\^`{|}";
  return c > 0x20 && c < 0x7F && excluded.find(static_cast<char>(c)) == std::string_view::npos;
}

}  // namespace

std::string percentEncodedURL(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (unsigned char c : text) {
    if (mayStandInURL(c)) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += hex[c >> 4];
      encoded += hex[c & 0xF];
    }
  }
  return encoded;
}

}  // namespace store
