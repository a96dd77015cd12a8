#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codeeditor/character_pair.h"
#include "platform/codeeditor/editor_state.h"
#include "platform/codeeditor/highlighted_ranges.h"
#include "platform/codeeditor/indent_strategy.h"
#include "platform/codeeditor/layout/text_layout_services.h"
#include "platform/codeeditor/syntax_highlighter.h"
#include "platform/codeeditor/text_input_traits.h"
#include "platform/codeeditor/text_search.h"
#include "platform/codeeditor/text_storage.h"
#include "platform/codeeditor/text_view_delegate.h"
#include "platform/codeeditor/undo_manager.h"
#include "platform/uikit/color.h"
#include "platform/uikit/geometry.h"
#include "platform/uikit/text_input_view.h"

namespace codeeditor {

enum class LineSelectionDisplayType { disabled, line, lineFragment };

// The code-editor text view: a mutable, highlighted document, the settings
// that say how it is shown and typed into, keyboard input at the insertion
// point with character pairs and indentation, undo, and a weakly held
// delegate. Ranges and offsets count UTF-16 code units. A view of the
// platform's hierarchy, held by std::shared_ptr; main thread only.
class TextView final : public uikit::TextInputView {
 public:
  // Starts with an empty plain-text state of no theme: the view's own default look.
  TextView();
  std::string className() const override { return "TextView"; }

  // --- Contents
  // The state as installed; later edits change the text view, never the state.
  const std::shared_ptr<const EditorState>& state() const { return state_; }
  // Replaces the whole contents. This is not an edit: nothing is reported as
  // a text change and the undo history is cleared. A null state is ignored.
  void setState(std::shared_ptr<const EditorState> state);
  // The whole current text, as one string.
  std::string text() const { return storage_.string(); }
  const TextStorage& textStorage() const { return storage_; }
  Utf16Offset length() const { return storage_.length(); }
  // The current highlighting, in text order; a run's style indexes highlightStyles().
  // After an edit it is brought up to date once the reparse has landed on the main queue.
  std::vector<HighlightRun> highlightRuns() const { return highlighter_.runs(); }
  const std::vector<HighlightStyle>& highlightStyles() const { return highlighter_.styles(); }
  // The syntax trees the current highlighting was painted from.
  const SyntaxLayers& syntaxLayers() const { return highlighter_.layers(); }
  // Where the last reparse to land changed the highlighting (the ranges to draw again).
  std::vector<Utf16Range> lastRepaintedRanges() const;

  // --- Delegate (held weakly)
  void setDelegate(std::weak_ptr<TextViewDelegate> delegate) { delegate_ = std::move(delegate); }
  std::shared_ptr<TextViewDelegate> delegate() const { return delegate_.lock(); }

  // --- Responder (through the window the view is in)
  // Only while editable.
  bool canBecomeFirstResponder() const override { return editable_; }
  // Begins editing when the view can and the delegate agrees; true when it is then first responder.
  bool becomeFirstResponder() override;
  // Ends editing when the delegate agrees; false when it does not.
  bool resignFirstResponder() override;
  void beginFloatingCursor();
  void endFloatingCursor();

  // --- Keyboard input at the insertion point; ignored while not editable.
  // Types `text`: "\n" is the return key, "\t" the tab key.
  void insertText(std::string_view text) override;
  void deleteBackward() override;
  uikit::TextRange selectedRange() const override { return {selection_.location.value, selection_.length}; }
  // Clamped to the text and to whole characters; kept empty while not selectable.
  void setSelectedRange(uikit::TextRange range) override;

  UndoManager& undoManager() { return undo_; }
  const UndoManager& undoManager() const { return undo_; }

  // --- Settings with an effect when set
  bool isEditable() const { return editable_; }
  // Not editable while editing ends editing.
  void setEditable(bool editable);
  bool isSelectable() const { return selectable_; }
  void setSelectable(bool selectable);
  bool showLineNumbers() const { return showLineNumbers_; }
  void setShowLineNumbers(bool show);
  // These four reach the layout, which the next layout pass brings up to date.
  bool isLineWrappingEnabled() const { return layout_.layoutManager.isLineWrappingEnabled(); }
  void setLineWrappingEnabled(bool enabled);
  double lineHeightMultiplier() const { return layout_.layoutManager.lineHeightMultiplier(); }
  void setLineHeightMultiplier(double multiplier);
  const uikit::EdgeInsets& textContainerInset() const { return textContainerInset_; }
  void setTextContainerInset(uikit::EdgeInsets inset);
  // Also read by keyboard input; its length is the width of a tab stop in spaces.
  const IndentStrategy& indentStrategy() const { return indentStrategy_; }
  void setIndentStrategy(IndentStrategy strategy);

  // --- Settings read by drawing, layout and scrolling (the background
  // colour and the clipping are the view's own)
  bool isScrollEnabled = true;
  bool showsHorizontalScrollIndicator = true;
  bool showsVerticalScrollIndicator = true;
  bool alwaysBounceVertical = false;
  LineSelectionDisplayType lineSelectionDisplayType = LineSelectionDisplayType::disabled;
  bool showTabs = false;
  bool showSpaces = false;
  bool showLineBreaks = false;
  bool showSoftLineBreaks = false;
  bool showPageGuide = false;
  int pageGuideColumn = 80;
  uikit::EdgeInsets contentInset;
  uikit::EdgeInsets scrollIndicatorInsets;
  bool isAutomaticScrollEnabled = false;
  std::optional<uikit::Color> insertionPointColor;
  std::optional<uikit::Color> selectionBarColor;
  std::optional<uikit::Color> selectionHighlightColor;

  // --- Settings read by keyboard input
  TextInputTraits inputTraits;
  std::vector<std::shared_ptr<const CharacterPair>> characterPairs;
  CharacterPairTrailingComponentDeletionMode characterPairTrailingComponentDeletionMode =
      CharacterPairTrailingComponentDeletionMode::disabled;

  // --- Search and highlighted ranges (such as search results), kept in step with edits
  // The matches of `query` in the current text, in text order (see codeeditor::search).
  std::vector<SearchResult> search(const SearchQuery& query) const { return codeeditor::search(text(), query); }
  const HighlightedRanges& highlightedRanges() const { return highlightedRanges_; }
  void setHighlightedRanges(HighlightedRangeList ranges);
  // Selects the text of the highlighted range at `index`; nothing when there is none.
  void selectHighlightedRange(std::size_t index);

  // --- Layout
  // Lays the text out at the bounds' width, the bounds being the visible
  // part of the content, when the text or a setting changed since the last pass.
  void layoutSubviews() override;
  // As the last layout pass found it; zero before the first.
  uikit::Size contentSize() const { return contentSize_; }
  const TextLayoutServices& layoutServices() const { return layout_; }

  // The view's snapshot with every setting of the text view, its text, selection and undo state.
  nlohmann::json inspect() const override;

 private:
  // Makes the replacements as one edit: text, trees and highlighting, then the
  // selection; the undo manager records it as `kind` unless it is undoing.
  void edit(Utf16Range range, std::string_view text, Utf16Range selection, UndoManager::EditKind kind);
  void applyUndoReplacements(const std::vector<UndoManager::Replacement>& replacements, Utf16Range selection);
  // The storage, trees and highlighting only; returns what was replaced.
  std::string replace(Utf16Range range, std::string_view text);

  void typeCharacters(std::string_view text);
  void insertLineBreak();
  void insertTab();
  // Asks the delegate, then edits; false when the delegate refused.
  bool keyboardEdit(Utf16Range range, std::string text, Utf16Range selection, UndoManager::EditKind kind);

  // Within the text, on character boundaries.
  Utf16Range wholeCharacters(Utf16Range range) const;
  // The same, and empty while not selectable.
  Utf16Range clamped(Utf16Range range) const;
  void selectWithoutEndingRun(Utf16Range range);
  void updateGutter();
  // The text or its highlighted ranges changed: the layout takes them at its next pass.
  void textNeedsLayout();

  template <typename Notice>
  void tell(Notice notice) {
    if (auto delegate = delegate_.lock()) notice(*delegate);
  }

  std::shared_ptr<const EditorState> state_;
  TextStorage storage_;
  SyntaxHighlighter highlighter_;
  UndoManager undo_;
  std::weak_ptr<TextViewDelegate> delegate_;
  HighlightedRanges highlightedRanges_;
  Utf16Range selection_;
  bool editable_ = true;
  bool selectable_ = true;
  bool showLineNumbers_ = false;
  std::uint32_t gutterDigits_ = 0;
  IndentStrategy indentStrategy_;
  uikit::EdgeInsets textContainerInset_;
  // The layout keeps its own copy of the text, which is brought up to date
  // in the layout pass rather than at every keystroke.
  TextLayoutServices layout_;
  bool layoutTextIsStale_ = false;
  bool layoutRangesAreStale_ = false;
  uikit::Size contentSize_;
};

}  // namespace codeeditor
