#include "platform/codeeditor/text_search.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "platform/codeeditor/case_folded_text.h"
#include "platform/codeeditor/occurrences.h"
#include "platform/codeeditor/utf8_units.h"

namespace codeeditor {

namespace {

// UTF-16 offsets of positions of a text, for positions in ascending order.
class Utf16Counter {
 public:
  Utf16Counter(std::string_view text, std::uint64_t unitsBefore) : text_(text), units_(unitsBefore) {}

  std::uint64_t at(std::size_t position) {
    for (; position_ < position; ++position_) units_ += utf8::utf16Units(text_[position_]);
    return units_;
  }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
  std::uint64_t units_;
};

// The part of a text a query range covers, cut to whole characters.
struct Part {
  std::size_t start = 0;
  std::size_t end = 0;
  std::uint64_t startUnits = 0;  // UTF-16 offset of `start`
};

Part partToSearch(std::string_view text, const std::optional<Utf16Range>& range) {
  if (!range) return {0, text.size(), 0};
  const std::uint64_t first = range->location.value;
  const std::uint64_t last = first + range->length;
  std::size_t position = 0;
  std::uint64_t units = 0;
  // The end of the character at `position`, and the UTF-16 offset there.
  auto characterEnd = [&](std::uint64_t& unitsAfter) {
    std::size_t next = position;
    unitsAfter = units;
    do {
      unitsAfter += utf8::utf16Units(text[next++]);
    } while (next < text.size() && !utf8::isBoundary(text, next));
    return next;
  };
  std::uint64_t after = 0;
  while (position < text.size() && units < first) {
    position = characterEnd(after);
    units = after;
  }
  Part part{position, position, units};
  while (position < text.size()) {
    std::size_t next = characterEnd(after);
    if (after > last) break;
    position = next;
    units = after;
  }
  part.end = position;
  return part;
}

}  // namespace

std::vector<SearchResult> search(std::string_view whole, const SearchQuery& query) {
  std::vector<SearchResult> results;
  if (query.text.empty()) return results;
  const Part part = partToSearch(whole, query.range);
  const std::string_view text = whole.substr(part.start, part.end - part.start);
  Utf16Counter utf16(text, part.startUnits);

  // Each occurrence of `pattern` in `searched` at or after the last match's
  // end becomes a match when `toSource` maps both of its ends and they lie
  // between characters of the text.
  auto collect = [&](std::string_view searched, std::string_view pattern, auto toSource) {
    if (pattern.empty() || pattern.size() > searched.size()) return;
    std::size_t searchFrom = 0;
    bool full = false;
    Occurrences(pattern).forEach(searched, [&](std::size_t at) {
      if (full || at < searchFrom) return;
      auto start = toSource(at);
      if (!start || !utf8::isBoundary(text, *start)) return;
      auto end = toSource(at + pattern.size());
      if (!end || !utf8::isBoundary(text, *end)) return;
      std::uint64_t location = utf16.at(*start);
      std::uint64_t endUnits = utf16.at(*end);
      if (endUnits > std::numeric_limits<std::uint32_t>::max()) {
        full = true;
        return;
      }
      results.push_back({{{static_cast<std::uint32_t>(location)}, static_cast<std::uint32_t>(endUnits - location)}});
      searchFrom = at + pattern.size();
    });
  };

  if (query.isCaseSensitive) {
    collect(text, query.text, [](std::size_t at) { return std::optional(at); });
    return results;
  }
  const CaseFoldedText foldedQuery(query.text);
  const CaseFoldedText foldedText(text);
  // Starts ascend, and so do ends; a start behind the last end is a binary search.
  CaseFoldedText::SourceCursor cursor(foldedText);
  collect(foldedText.folded(), foldedQuery.folded(), [&](std::size_t at) { return cursor.sourcePosition(at); });
  return results;
}

}  // namespace codeeditor
