// Searching 1 MiB of mixed-case text for a three-letter query with about
// 10,000 matches and making a highlighted range with a fresh UUID for each,
// against a bare pass that case folds the text once with ICU and finds every
// occurrence of the folded query: once at the platform level, once as the
// editor view's `runSearch` (the text view's search, its highlighted ranges
// and the count event). Run by hand: build/bin/bench_search
#include <unicode/ucasemap.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench/support/best_seconds.h"
#include "editor/code_editor_view.h"
#include "platform/codeeditor/highlighted_ranges.h"
#include "platform/codeeditor/text_search.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/uuid.h"
namespace {

// Words in every case, a few beyond ASCII; "the" in some form about once in
// sixteen words.
std::string mixedCaseText(std::size_t size) {
  const char* words[] = {"Value", "KEY",    "json",  "Straße", "request", "HEADER", "Résumé", "content",
                         "Type",  "length", "ΣΟΦΙΑ", "cookie", "Accept",  "host",   "Agent",  "Óla"};
  const char* the[] = {"the", "The", "THE", "tHe"};
  std::mt19937 random(42);
  std::string text;
  text.reserve(size + 16);
  while (text.size() < size) {
    text += random() % 16 == 0 ? the[random() % 4] : words[random() % 16];
    text += random() % 12 == 0 ? '\n' : ' ';
  }
  return text;
}

struct CaseMapOwner {
  void operator()(UCaseMap* map) const { ucasemap_close(map); }
};

// The bare pass: fold, then find without overlap.
std::size_t foldAndFind(UCaseMap* caseMap, const std::string& text, const std::string& query, std::string& folded) {
  UErrorCode error = U_ZERO_ERROR;
  folded.resize(text.size() * 3);
  auto length = ucasemap_utf8FoldCase(caseMap, folded.data(), static_cast<int32_t>(folded.size()), text.data(),
                                      static_cast<int32_t>(text.size()), &error);
  folded.resize(static_cast<std::size_t>(length));
  std::string foldedQuery(query.size() * 3, '\0');
  error = U_ZERO_ERROR;
  foldedQuery.resize(static_cast<std::size_t>(
      ucasemap_utf8FoldCase(caseMap, foldedQuery.data(), static_cast<int32_t>(foldedQuery.size()), query.data(),
                            static_cast<int32_t>(query.size()), &error)));
  std::size_t count = 0;
  for (auto at = folded.find(foldedQuery); at != std::string::npos;
       at = folded.find(foldedQuery, at + foldedQuery.size())) {
    ++count;
  }
  return count;
}

std::size_t searchAndHighlight(const std::string& text, const std::string& query,
                               codeeditor::HighlightedRanges& highlighted) {
  codeeditor::SearchQuery search;
  search.text = query;
  auto results = codeeditor::search(text, search);
  std::vector<codeeditor::HighlightedRange> ranges;
  ranges.reserve(results.size());
  const auto yellow = uikit::Color::systemYellow().withAlphaComponent(0.4);
  for (const auto& result : results) ranges.push_back({foundation::newUUIDString(), result.range, yellow, 0});
  highlighted.replaceAll(std::move(ranges));
  return highlighted.count();
}

}  // namespace

int main() {
  constexpr int kRepetitions = 15;
  const std::string text = mixedCaseText(1 << 20);
  const std::string query = "THE";
  UErrorCode error = U_ZERO_ERROR;
  std::unique_ptr<UCaseMap, CaseMapOwner> caseMap(ucasemap_open("", U_FOLD_CASE_DEFAULT, &error));
  std::string folded;
  std::size_t bareCount = 0, count = 0;
  codeeditor::HighlightedRanges highlighted;
  double bare = bench::bestSeconds([&] { bareCount = foldAndFind(caseMap.get(), text, query, folded); }, kRepetitions);
  double searched = bench::bestSeconds([&] { count = searchAndHighlight(text, query, highlighted); }, kRepetitions);

  auto view = editor::CodeEditorView::initWithBridge(nullptr);
  view->setText(text);
  foundation::RunLoop::main().run();  // the state is built and installed
  std::size_t events = 0, reported = 0;
  view->setOnSearchResultChange([&](host::Value payload) {
    ++events;
    reported = payload["count"].get<std::size_t>();
  });
  double viewSearched = bench::bestSeconds([&] { view->setSearchQuery(query); }, kRepetitions);

  std::printf("target: ratio <= 2.0x\n");
  std::printf(
      "search %zu bytes for \"%s\": bare fold and find %6.2f ms (%zu found)  search and highlight %6.2f ms "
      "(%zu ranges)  ratio %4.2fx\n",
      text.size(), query.c_str(), bare * 1e3, bareCount, searched * 1e3, count, searched / bare);
  std::printf("editor view runSearch %6.2f ms (%zu ranges, %zu events, last count %zu)  ratio %4.2fx\n",
              viewSearched * 1e3, view->textView().highlightedRanges().count(), events, reported, viewSearched / bare);
  return 0;
}
