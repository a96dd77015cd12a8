/*
 * Decodes base64 in two passes. Characters are first mapped through a table built at compile time,
 * keeping only alphabet symbols and padding. Each group of four symbols then gives up to three
 * bytes.
 */
#include "platform/foundation/base64.h"

#include <array>

namespace foundation {
namespace {

// Values 0 to 63 are positions in the alphabet; 64 marks '=' and -1 anything else, both outside
// that range.
constexpr int padding = 64;
constexpr int unknown = -1;

constexpr std::array<int, 256> decodingTable() {
  std::array<int, 256> table{};
  table.fill(unknown);
  constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (size_t i = 0; i < alphabet.size(); ++i) table[static_cast<unsigned char>(alphabet[i])] = static_cast<int>(i);
  table['='] = padding;
  return table;
}

}  // namespace

std::optional<std::string> base64DecodeIgnoringUnknownCharacters(std::string_view text) {
  static constexpr auto table = decodingTable();
  std::string symbols;
  symbols.reserve(text.size());
  for (char c : text) {
    int value = table[static_cast<unsigned char>(c)];
    if (value != unknown) symbols.push_back(static_cast<char>(value));
  }
  // Checked after unknown characters are dropped: "QUJD\nRA==" keeps eight symbols and passes.
  if (symbols.size() % 4 != 0) return std::nullopt;

  std::string bytes;
  bytes.reserve(symbols.size() / 4 * 3);
  for (size_t i = 0; i < symbols.size(); i += 4) {
    int a = symbols[i], b = symbols[i + 1], c = symbols[i + 2], d = symbols[i + 3];
    bool last = i + 4 == symbols.size();
    // Padding may only end the text: "xx==" or "xxx=".
    if (a == padding || b == padding || (c == padding && d != padding) || ((c == padding || d == padding) && !last)) {
      return std::nullopt;
    }
    // Four six-bit values make 24 bits, with padding counted as zero. For "TWE=" (19, 22, 4,
    // padding) the triple is 0x4D6100, giving the two bytes 0x4D and 0x61.
    unsigned triple = (unsigned(a) << 18) | (unsigned(b) << 12) | (unsigned(c == padding ? 0 : c) << 6) |
                      unsigned(d == padding ? 0 : d);
    bytes.push_back(static_cast<char>(triple >> 16));
    // One '=' keeps two bytes and two keep one, since the padded symbols carried only zero bits.
    if (c != padding) bytes.push_back(static_cast<char>((triple >> 8) & 0xFF));
    if (d != padding) bytes.push_back(static_cast<char>(triple & 0xFF));
  }
  return bytes;
}

}  // namespace foundation
