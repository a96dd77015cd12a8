#pragma once

#include <optional>
#include <string>

#include "platform/codeeditor/text_offsets.h"

namespace codeeditor {

// How a query matches the text: `contains` finds every place that holds it.
enum class SearchMatchMethod { contains };

struct SearchQuery {
  std::string text;  // UTF-8
  SearchMatchMethod matchMethod = SearchMatchMethod::contains;
  bool isCaseSensitive = false;
  // Only matches lying wholly within this part of the text; none: the whole text.
  std::optional<Utf16Range> range;
};

struct SearchResult {
  Utf16Range range;
  bool operator==(const SearchResult&) const = default;
};

}  // namespace codeeditor
