/*
 * Runs the search query against the text view, highlighting every match, and moves the selection
 * to one chosen match. runSearch replaces all highlights at once and reports their count.
 * selectSearchResult indexes into those same highlights, so it depends on runSearch having run for
 * the current text.
 */
#include <cstddef>
#include <utility>
#include <vector>

#include "editor/code_editor_view.h"
#include "editor/prop_numbers.h"
#include "platform/codeeditor/search_query.h"
#include "platform/foundation/process_info.h"
#include "platform/foundation/uuid.h"

namespace editor {

void CodeEditorView::runSearch() {
  codeeditor::HighlightedRangeList ranges;
  // With an empty query the list stays empty, so every old highlight is cleared and the callback
  // reports 0.
  if (!searchQuery_.empty()) {
    codeeditor::SearchQuery query;
    query.text = searchQuery_;
    query.matchMethod = codeeditor::SearchMatchMethod::contains;
    query.isCaseSensitive = false;
    auto results = textView_->search(query);
    ranges.reserve(results.size());
    const codeeditor::HighlightedRangeList::Look look{uikit::Color::systemYellow().withAlphaComponent(0.4), 0};
    // Fresh ids on every run: the editor tells ranges apart by id, not by place.
    for (const auto& result : results) ranges.push_back(foundation::newUUIDString(), result.range, look);
  }
  // Counted before the move, because the list is handed over to the text view.
  const std::size_t count = ranges.size();
  textView_->setHighlightedRanges(std::move(ranges));
  if (onSearchResultChange_) onSearchResultChange_(host::Value{{"count", count}});
}

void CodeEditorView::selectSearchResult() {
  if (!selectedSearchResult_) return;
  const int index = integerValue(*selectedSearchResult_);
  // An index past the end is ignored, not clamped; for example 3 with two matches.
  if (index < 0 || std::size_t(index) >= textView_->highlightedRanges().count()) return;
  // When running as an iOS app on a Mac, the selection is left where it is.
  if (foundation::ProcessInfo::processInfo().isiOSAppOnMac()) return;
  textView_->selectHighlightedRange(std::size_t(index));
}

}  // namespace editor
