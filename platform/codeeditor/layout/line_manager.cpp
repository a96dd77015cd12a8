/*
 * Splits the UTF-8 text into Line records in one pass. The scan jumps between bytes that are not
 * printable ASCII and tracks each line's byte extent, UTF-16 extent and content mask. Lookups are
 * binary searches over the lines' ordered starts.
 */
#include "platform/codeeditor/layout/line_manager.h"

#include <algorithm>

#include "platform/codeeditor/layout/byte_scan.h"
#include "platform/codeeditor/layout/utf8_decoding.h"

namespace codeeditor {
void LineManager::rebuild() {
  std::string_view text = stringStorage_.text();
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  lines_.clear();
  // Every line break ends a line, so this bounds the count without growing
  // the vector by doubling (which would hold two copies at its peak).
  lines_.reserve(countLineBreakBytes(bytes, size) + 1);

  std::uint32_t utf16 = 0;
  std::size_t start = 0;
  std::uint8_t content = kPrintableAscii;
  // The UTF-16 length is the byte length minus these surplus bytes. For example, a two-byte
  // character that is one UTF-16 unit adds 1 here.
  std::uint32_t bytesBeyondUtf16 = 0;  // of the line so far: UTF-8 takes more bytes than UTF-16 units
  auto endLine = [&](std::size_t end, std::uint8_t breakLength) {
    Line line;
    line.byteStart = {static_cast<std::uint32_t>(start)};
    line.byteLength = static_cast<std::uint32_t>(end - start);
    line.utf16Start = {utf16};
    line.utf16Length = line.byteLength - bytesBeyondUtf16;
    line.lineBreakLength = breakLength;
    line.content = content;
    lines_.push_back(line);
    // The next line's UTF-16 start skips the break, which is 1 or 2 ASCII units.
    utf16 += line.utf16Length + breakLength;
    start = end + breakLength;
    content = kPrintableAscii;
    bytesBeyondUtf16 = 0;
  };
  for (std::size_t index = 0; (index = findNonPrintableAscii(bytes, index, size)) < size;) {
    unsigned char byte = bytes[index];
    if (byte == '\n' || byte == '\r') {
      // CR followed by LF is one break of length 2; a lone CR or a lone LF has length 1.
      std::uint8_t breakLength = (byte == '\r' && index + 1 < size && bytes[index + 1] == '\n') ? 2 : 1;
      endLine(index, breakLength);
      index += breakLength;
    } else if (byte >= 0x80) {
      content |= kNonAscii;
      std::size_t next = index;
      auto units = codeeditor::utf16Length(nextCodePoint(text, next));
      bytesBeyondUtf16 += static_cast<std::uint32_t>(next - index) - units;
      index = next;
    } else {
      content |= byte == '\t' ? kTabs : kControls;
      ++index;
    }
  }
  // The final, unbroken line is always added, so the empty text gives one empty line and a
  // trailing break gives an empty last line.
  endLine(size, 0);
  utf16Length_ = utf16;
}

std::size_t LineManager::lineIndexContaining(Utf16Offset location) const {
  auto after = std::upper_bound(lines_.begin(), lines_.end(), location,
                                [](Utf16Offset value, const Line& line) { return value < line.utf16Start; });
  // upper_bound finds the first line that starts after the location, and the line before it holds
  // the location. For example, starts 0, 5 and 9 with location 7 give index 1.
  return after == lines_.begin() ? 0 : static_cast<std::size_t>(after - lines_.begin()) - 1;
}

std::size_t LineManager::lineIndexOfFragment(std::uint32_t fragment) const {
  auto after = std::upper_bound(lines_.begin(), lines_.end(), fragment, [](std::uint32_t value, const Line& line) {
    return value < line.layout.fragmentsAbove;
  });
  return after == lines_.begin() ? 0 : static_cast<std::size_t>(after - lines_.begin()) - 1;
}

std::uint64_t LineManager::totalFragmentCount() const {
  std::uint64_t total = 0;
  for (const auto& line : lines_) total += std::max<std::uint32_t>(line.layout.fragmentCount, 1);
  return total;
}

}  // namespace codeeditor
