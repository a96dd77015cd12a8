#include "platform/codeeditor/text_search.h"

#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>

#include "platform/codeeditor/case_folded_text.h"
#include "platform/codeeditor/code_units.h"
#include "platform/codeeditor/occurrences.h"

namespace codeeditor {

namespace {

// UTF-16 offsets of positions of a text, for positions in ascending order.
template <typename Char>
class Utf16Counter {
 public:
  Utf16Counter(std::basic_string_view<Char> text, std::uint64_t unitsBefore) : text_(text), units_(unitsBefore) {}

  std::uint64_t at(std::size_t position) {
    if constexpr (std::is_same_v<Char, char16_t>) {
      return units_ + position;
    } else {
      for (; position_ < position; ++position_) units_ += CodeUnits<Char>::utf16Units(text_, position_);
      return units_;
    }
  }

 private:
  std::basic_string_view<Char> text_;
  std::size_t position_ = 0;
  std::uint64_t units_;
};

// The part of a text a query range covers, as positions of whole characters.
struct Part {
  std::size_t start = 0;
  std::size_t end = 0;
  std::uint64_t startUnits = 0;  // UTF-16 offset of `start`
};

template <typename Char>
Part partToSearch(std::basic_string_view<Char> text, const std::optional<Utf16Range>& range) {
  if (!range) return {0, text.size(), 0};
  const std::uint64_t first = range->location.value;
  const std::uint64_t last = first + range->length;
  if constexpr (std::is_same_v<Char, char16_t>) {
    std::size_t start = std::min<std::uint64_t>(first, text.size());
    std::size_t end = std::min<std::uint64_t>(last, text.size());
    if (!CodeUnits<Char>::isBoundary(text, start)) ++start;
    if (!CodeUnits<Char>::isBoundary(text, end)) --end;
    return {start, std::max(start, end), start};
  } else {
    std::size_t position = 0;
    std::uint64_t units = 0;
    auto characterEnd = [&](std::size_t& unitsAfter) {
      std::size_t next = position;
      unitsAfter = units;
      do {
        unitsAfter += CodeUnits<Char>::utf16Units(text, next++);
      } while (next < text.size() && !CodeUnits<Char>::isBoundary(text, next));
      return next;
    };
    std::size_t after = 0;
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
}

template <typename Char>
std::vector<SearchResult> searchPart(std::basic_string_view<Char> whole, std::basic_string_view<Char> query,
                                     const SearchQuery& options) {
  std::vector<SearchResult> results;
  if (query.empty()) return results;
  const Part part = partToSearch(whole, options.range);
  const auto text = whole.substr(part.start, part.end - part.start);
  Utf16Counter<Char> utf16(text, part.startUnits);
  // Takes the occurrence at [start, end) of the part when it is the leftmost
  // after the last match and lies on characters. Tells whether to go on.
  std::size_t searchFrom = 0;
  auto take = [&](std::size_t start, std::size_t end) {
    if (!CodeUnits<Char>::isBoundary(text, start) || !CodeUnits<Char>::isBoundary(text, end)) return true;
    std::uint64_t location = utf16.at(start);
    std::uint64_t endUnits = utf16.at(end);
    if (endUnits > std::numeric_limits<std::uint32_t>::max()) return false;
    results.push_back({{{static_cast<std::uint32_t>(location)}, static_cast<std::uint32_t>(endUnits - location)}});
    return true;
  };

  if (options.isCaseSensitive) {
    if (query.size() > text.size()) return results;
    bool goOn = true;
    Occurrences<Char>(query).forEach(text, [&](std::size_t at) {
      if (!goOn || at < searchFrom) return;
      std::size_t end = at + query.size();
      std::size_t before = results.size();
      goOn = take(at, end);
      if (results.size() > before) searchFrom = end;
    });
    return results;
  }

  CaseFoldedText<Char> foldedQuery(query);
  const auto pattern = foldedQuery.folded();
  if (!foldedQuery.valid() || pattern.empty()) return results;
  CaseFoldedText<Char> foldedText(text);
  if (!foldedText.valid() || pattern.size() > foldedText.folded().size()) return results;
  // Starts and ends each come in ascending order: one cursor for each.
  typename CaseFoldedText<Char>::SourceCursor starts(foldedText), ends(foldedText);
  bool goOn = true;
  Occurrences<Char>(pattern).forEach(foldedText.folded(), [&](std::size_t at) {
    if (!goOn || at < searchFrom) return;
    auto start = starts.sourcePosition(at);
    if (!start) return;
    auto end = ends.sourcePosition(at + pattern.size());
    if (!end) return;
    std::size_t before = results.size();
    goOn = take(*start, *end);
    if (results.size() > before) searchFrom = at + pattern.size();
  });
  return results;
}

std::u16string toUtf16(std::string_view utf8) {
  std::u16string utf16;
  utf16.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    UChar32 c;
    U8_NEXT_OR_FFFD(utf8.data(), i, utf8.size(), c);
    if (U_IS_BMP(c)) {
      utf16.push_back(static_cast<char16_t>(c));
    } else {
      utf16.push_back(U16_LEAD(c));
      utf16.push_back(U16_TRAIL(c));
    }
  }
  return utf16;
}

}  // namespace

std::vector<SearchResult> search(std::string_view text, const SearchQuery& query) {
  return searchPart<char>(text, query.text, query);
}

std::vector<SearchResult> search(std::u16string_view text, const SearchQuery& query) {
  const std::u16string utf16Query = toUtf16(query.text);
  return searchPart<char16_t>(text, utf16Query, query);
}

}  // namespace codeeditor
