/*
 * Holds the setters for `CodeEditorView` props. Each one stores its value and pushes it to the
 * text view, either directly for flags or through an apply helper that converts `host::Value`
 * numbers with the `prop_numbers` helpers. Some setters start larger work: a search, the selection
 * of a result, an input-accessory lookup, or a rebuild of the editor state.
 */
#include "editor/code_editor_view.h"
#include "editor/lumenkite_light_theme.h"
#include "editor/prop_numbers.h"

namespace editor {

void CodeEditorView::setShowLineNumbers(bool value) {
  showLineNumbers_ = value;
  textView_->setShowLineNumbers(value);
}

void CodeEditorView::setWrapLines(bool value) {
  wrapLines_ = value;
  textView_->setLineWrappingEnabled(value);
}

void CodeEditorView::setShowPageGuide(bool value) {
  showPageGuide_ = value;
  textView_->showPageGuide = value;
}

void CodeEditorView::setPageGuideColumn(host::Value value) {
  pageGuideColumn_ = std::move(value);
  applyPageGuideColumn();
}

void CodeEditorView::setShowTabs(bool value) {
  showTabs_ = value;
  textView_->showTabs = value;
}

void CodeEditorView::setTabsWidth(host::Value value) {
  tabsWidth_ = std::move(value);
  applyTabsWidth();
}

void CodeEditorView::setShouldFillBackground(bool value) {
  shouldFillBackground_ = value;
  applyBackgroundFill();
}

void CodeEditorView::setShowSpaces(bool value) {
  showSpaces_ = value;
  textView_->showSpaces = value;
}

void CodeEditorView::setScrollEnabled(bool value) {
  scrollEnabled_ = value;
  textView_->isScrollEnabled = value;
}

void CodeEditorView::setShowLineBreaks(bool value) {
  showLineBreaks_ = value;
  textView_->showLineBreaks = value;
}

void CodeEditorView::setShowSoftLineBreaks(bool value) {
  showSoftLineBreaks_ = value;
  textView_->showSoftLineBreaks = value;
}

void CodeEditorView::setShowsHorizontalScrollIndicator(bool value) {
  showsHorizontalScrollIndicator_ = value;
  textView_->showsHorizontalScrollIndicator = value;
}

void CodeEditorView::setShowsVerticalScrollIndicator(bool value) {
  showsVerticalScrollIndicator_ = value;
  textView_->showsVerticalScrollIndicator = value;
}

void CodeEditorView::setLineHeightMultiplier(host::Value value) {
  lineHeightMultiplier_ = std::move(value);
  applyLineHeightMultiplier();
}

void CodeEditorView::setIsEditable(bool value) {
  isEditable_ = value;
  // Automatic scrolling follows editability, as it does in `initWithBridge`.
  textView_->isAutomaticScrollEnabled = value;
  textView_->setEditable(value);
}

void CodeEditorView::setSelectedSearchResult(std::optional<host::Value> value) {
  selectedSearchResult_ = std::move(value);
  // The selection is attempted again on every set, including sets of an empty value.
  selectSearchResult();
}

void CodeEditorView::setUseSpecialAccessoryView(bool value) {
  useSpecialAccessoryView_ = value;
  applySpecialAccessoryView();
}

void CodeEditorView::setInputAccessoryViewID(std::string value) {
  inputAccessoryViewID_ = std::move(value);
  // The lookup finishes asynchronously, once the host has returned the root view.
  attachInputAccessoryView();
}

void CodeEditorView::setSearchQuery(std::string value) {
  searchQuery_ = std::move(value);
  // Every set, even of the same query, re-highlights the matches and reports their count again.
  runSearch();
}

void CodeEditorView::setTextBottomInset(host::Value value) {
  textBottomInset_ = std::move(value);
  applyTextBottomInset();
}

void CodeEditorView::setTextType(std::string value) {
  textType_ = std::move(value);
  // A new text type needs a new editor state, which is built off the main thread and installed
  // later.
  reloadEditorState();
}

// The size is only stored; it is next read when `applyBackgroundFill` builds the theme.
void CodeEditorView::setFontSize(host::Value value) { fontSize_ = std::move(value); }

void CodeEditorView::applyBackgroundFill() {
  // Unlike `initWithBridge`, which leaves the outer view white, this gives the editor and the
  // outer view the same fill.
  uikit::Color fill =
      shouldFillBackground_ ? makeLightTheme(fontSizeValue(fontSize_))->backgroundColor() : uikit::Color::clear();
  textView_->backgroundColor = fill;
  backgroundColor = fill;
}

void CodeEditorView::applyTextBottomInset() {
  // Only the third component comes from `textBottomInset`; the other three stay at 5, so a prop of
  // 40 gives {5, 5, 40, 5}.
  textView_->setTextContainerInset({5, 5, floatingValue(textBottomInset_), 5});
}

void CodeEditorView::applyTabsWidth() {
  // Indentation stays space-based; only its width changes, to `integerValue(tabsWidth_)`.
  textView_->setIndentStrategy({codeeditor::IndentStrategy::Kind::space, integerValue(tabsWidth_)});
}

void CodeEditorView::applyPageGuideColumn() { textView_->pageGuideColumn = integerValue(pageGuideColumn_); }

void CodeEditorView::applyLineHeightMultiplier() {
  textView_->setLineHeightMultiplier(floatingValue(lineHeightMultiplier_));
}

}  // namespace editor
