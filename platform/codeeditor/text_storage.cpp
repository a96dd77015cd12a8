/*
 * Implements the rope behind the editor's text. cut splits text into chunks of near-equal size
 * that end between characters. Each query finds one chunk from running byte, UTF-16 or newline
 * totals and then scans only that chunk. Offset conversions, line starts and parser points all
 * follow this find-then-scan path. replace joins only the chunks an edit touches, applies the edit
 * and cuts them again. bytes and read serve the parser from chunk memory where they can.
 */
#include "platform/codeeditor/text_storage.h"

#include <algorithm>

#include "platform/codeeditor/utf8_units.h"

namespace codeeditor {

// Counts byte by byte, so a chunk's summary is the sum of its own bytes. Chunks that never split a
// character can therefore be added up.
TextSummary summarize(std::string_view text) {
  TextSummary summary{static_cast<std::uint32_t>(text.size()), 0, 0};
  for (char byte : text) {
    summary.utf16 += utf8::utf16Units(byte);
    summary.newlines += byte == '\n';
  }
  return summary;
}

TextStorage::TextStorage(std::string_view text) : chunks_(cut(text)) {}

std::vector<TextStorage::Chunk> TextStorage::cut(std::string_view text) {
  std::vector<Chunk> chunks;
  if (text.empty()) return chunks;
  // Spreads the text evenly rather than filling chunks to the maximum. For 5000 bytes, pieces = 3
  // and target = 1667, giving chunks of about 1667, 1667 and 1666 bytes. Backing off to boundaries
  // can add one more chunk, hence the reserve of pieces + 1.
  std::size_t pieces = (text.size() + kMaxChunk - 1) / kMaxChunk;
  std::size_t target = (text.size() + pieces - 1) / pieces;
  chunks.reserve(pieces + 1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = std::min(text.size(), start + target);
    // Never split a character: a chunk's UTF-16 count is then its own.
    std::size_t boundary = end;
    while (boundary < text.size() && boundary > start && utf8::isContinuation(text[boundary])) --boundary;
    // When backing off reaches `start`, no boundary lies in range, so the cut stays at `end` and
    // the loop still advances.
    if (boundary == start) boundary = end;
    chunks.push_back({std::string(text.substr(start, boundary - start))});
    start = boundary;
  }
  return chunks;
}

std::pair<std::size_t, TextSummary> TextStorage::chunkHolding(ByteOffset offset) const {
  std::uint32_t total = byteLength();
  std::uint32_t target = std::min(offset.value, total);
  // The `s.bytes == total` case lets an offset at the very end select the last chunk rather than
  // one past it.
  return chunks_.find([&](const TextSummary& s) { return s.bytes > target || s.bytes == total; });
}

ByteOffset TextStorage::byteOffset(Utf16Offset offset) const {
  TextSummary total = summary();
  if (offset.value >= total.utf16) return {total.bytes};
  auto [index, before] = chunks_.find([&](const TextSummary& s) { return s.utf16 > offset.value; });
  const std::string& text = chunks_.at(index).text;
  std::uint32_t units = before.utf16;
  // Continuation bytes are skipped; each lead byte adds its width. In "a😀" from unit 0, offset 2
  // falls inside the emoji's pair (units 1..3), so byte 1 is returned.
  for (std::uint32_t i = 0; i < text.size(); ++i) {
    if (utf8::isContinuation(text[i])) continue;
    std::uint32_t width = utf8::utf16Units(text[i]);
    if (units + width > offset.value) return {before.bytes + i};
    units += width;
  }
  return {before.bytes + static_cast<std::uint32_t>(text.size())};
}

Utf16Offset TextStorage::utf16Offset(ByteOffset offset) const {
  TextSummary total = summary();
  // Offsets at or past the end map to the whole length, so the chunk search below always finds a
  // chunk.
  if (offset.value >= total.bytes) return {total.utf16};
  auto [index, before] = chunkHolding(offset);
  std::string_view text = chunks_.at(index).text;
  return {before.utf16 + summarize(text.substr(0, offset.value - before.bytes)).utf16};
}

std::uint32_t TextStorage::lineStart(std::uint32_t row) const {
  if (row == 0) return 0;
  auto [index, before] = chunks_.find([&](const TextSummary& s) { return s.newlines >= row; });
  // No chunk reaches `row` newlines, meaning the text has fewer lines, so the line is placed at
  // the end.
  if (index >= chunks_.size()) return byteLength();
  const std::string& text = chunks_.at(index).text;
  std::uint32_t seen = before.newlines;
  for (std::uint32_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && ++seen == row) return before.bytes + i + 1;
  }
  return before.bytes + static_cast<std::uint32_t>(text.size());
}

TSPoint TextStorage::point(ByteOffset offset) const {
  std::uint32_t at = std::min(offset.value, byteLength());
  if (chunks_.size() == 0) return {0, 0};
  auto [index, before] = chunkHolding({at});
  std::string_view text = chunks_.at(index).text;
  std::uint32_t local = at - before.bytes;
  std::uint32_t newlines = 0;
  std::uint32_t lineBegin = 0;
  bool lineInChunk = false;
  for (std::uint32_t i = 0; i < local; ++i) {
    if (text[i] != '\n') continue;
    ++newlines;
    lineBegin = i + 1;
    lineInChunk = true;
  }
  std::uint32_t row = before.newlines + newlines;
  // A line break before `at` in this chunk gives the column directly. Otherwise the line began in
  // an earlier chunk, and lineStart finds it.
  std::uint32_t start = lineInChunk ? before.bytes + lineBegin : lineStart(row);
  return {row, at - start};
}

void TextStorage::replace(ByteOffset from, ByteOffset to, std::string_view text) {
  std::uint32_t total = byteLength();
  std::uint32_t start = std::min(from.value, total);
  std::uint32_t end = std::clamp(to.value, start, total);
  // An empty rope has no chunk to find, so the new text is simply cut.
  if (chunks_.size() == 0) {
    chunks_.splice(0, 0, cut(text));
    return;
  }
  auto [first, before] = chunkHolding({start});
  // Uses the byte before `end`, so an end on a chunk boundary does not pull in the following
  // chunk. An insertion touches only the first chunk.
  std::size_t last = end > start ? chunkHolding({end - 1}).first : first;
  // The touched chunks, with the replacement in place of the replaced bytes.
  std::string joined;
  std::uint32_t joinedStart = before.bytes;
  chunks_.forEachFrom(first, [&, index = first](const Chunk& chunk) mutable {
    joined += chunk.text;
    return index++ < last;
  });
  // Only a neighbour that keeps the merged chunk within kMaxChunk is absorbed.
  if (joined.size() + text.size() < kMaxChunk / 2 && last + 1 < chunks_.size()) {
    // A small result takes in its next neighbour, so that edits do not leave a trail of tiny chunks.
    const std::string& next = chunks_.at(last + 1).text;
    if (joined.size() + text.size() + next.size() <= kMaxChunk) {
      joined += next;
      ++last;
    }
  }
  // Offsets are relative to the first joined chunk. If the result is empty, cut returns no chunks
  // and the touched ones are removed.
  joined.replace(start - joinedStart, end - start, text);
  // Replaces chunks first..last with the re-cut result, so chunk summaries are rebuilt from their
  // new text.
  chunks_.splice(first, last + 1, cut(joined));
}

std::string TextStorage::substring(ByteOffset from, ByteOffset to) const {
  std::uint32_t total = byteLength();
  std::uint32_t start = std::min(from.value, total);
  std::uint32_t end = std::clamp(to.value, start, total);
  std::string out;
  if (start == end) return out;
  out.reserve(end - start);
  forEachChunk({start}, [&](ByteOffset chunkStart, std::string_view chunk) {
    std::uint32_t begin = std::max(start, chunkStart.value) - chunkStart.value;
    std::uint32_t stop = std::min<std::uint32_t>(end - chunkStart.value, static_cast<std::uint32_t>(chunk.size()));
    out.append(chunk.substr(begin, stop - begin));
    // Continues while the current chunk ends before `end`.
    return chunkStart.value + chunk.size() < end;
  });
  return out;
}

std::string_view TextStorage::bytes(std::uint32_t start, std::uint32_t end, std::string& buffer) const {
  std::uint32_t total = byteLength();
  start = std::min(start, total);
  end = std::clamp(end, start, total);
  if (start == end) return {};
  auto [index, before] = chunkHolding({start});
  std::string_view chunk = chunks_.at(index).text;
  // A range inside one chunk is returned without copying. Only a range that spans chunks is
  // assembled into `buffer`.
  if (end - before.bytes <= chunk.size()) return chunk.substr(start - before.bytes, end - start);
  buffer = substring({start}, {end});
  return buffer;
}

TSInput TextStorage::input() const { return {const_cast<TextStorage*>(this), &read, TSInputEncodingUTF8, nullptr}; }

// The parser's read callback returns the rest of the chunk from `byte`. An empty string with
// length 0 marks the end of input, and the point argument is unused.
const char* TextStorage::read(void* payload, std::uint32_t byte, TSPoint, std::uint32_t* length) {
  const auto& self = *static_cast<const TextStorage*>(payload);
  *length = 0;
  if (byte >= self.byteLength()) return "";
  auto [index, before] = self.chunkHolding({byte});
  const std::string& text = self.chunks_.at(index).text;
  *length = static_cast<std::uint32_t>(text.size()) - (byte - before.bytes);
  return text.data() + (byte - before.bytes);
}

}  // namespace codeeditor
