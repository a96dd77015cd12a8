/*
 * Implements the text view's state changes, responder handling, selection and settings. The text
 * lives in a TextStorage, which the highlighter reads. setState rebuilds the storage,
 * highlighting, undo history, highlighted ranges and layout from a new state. Selections pass
 * through wholeCharacters and clamped before they are stored. Delegate notices go through tell,
 * which does nothing once the delegate is gone.
 */
#include "platform/codeeditor/text_view.h"

#include <algorithm>

namespace codeeditor {

// highlighter_ is given storage_, which is declared earlier and so built first. Undo replays go to
// applyUndoReplacements.
TextView::TextView()
    : state_(std::make_shared<EditorState>(std::string(), nullptr)),
      highlighter_(storage_),
      undo_([this](const std::vector<UndoManager::Replacement>& replacements, Utf16Range selection) {
        applyUndoReplacements(replacements, selection);
      }) {}

void TextView::setState(std::shared_ptr<const EditorState> state) {
  if (!state) return;
  state_ = std::move(state);
  // The storage must be replaced before the highlighter installs the state and before the
  // selection is clamped, since both read the new text.
  storage_ = TextStorage(state_->text());
  highlighter_.install(state_);
  // The history is cleared because its ranges refer to the replaced text.
  undo_.removeAllActions();
  highlightedRanges_.textDidReset(storage_.length().value);
  layout_.setTheme(state_->theme());
  textNeedsLayout();
  Utf16Range before = selection_;
  selection_ = clamped(selection_);
  // The delegate hears of a selection change only if clamping to the new text moved it.
  if (selection_ != before) tell([&](TextViewDelegate& delegate) { delegate.textViewDidChangeSelection(*this); });
  updateGutter();
}

std::vector<Utf16Range> TextView::lastRepaintedRanges() const {
  std::vector<Utf16Range> ranges;
  for (const auto& span : highlighter_.lastRepaint()) {
    // The highlighter reports byte spans, which are converted into the view's UTF-16 ranges.
    Utf16Offset start = storage_.utf16Offset({span.start});
    Utf16Offset end = storage_.utf16Offset({span.end});
    ranges.push_back({start, end.value - start.value});
  }
  return ranges;
}

bool TextView::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!canBecomeFirstResponder() || !window()) return false;
  // The delegate can veto before anything changes, and did-begin is sent only once the base class
  // succeeds.
  if (auto delegate = delegate_.lock(); delegate && !delegate->textViewShouldBeginEditing(*this)) return false;
  if (!TextInputView::becomeFirstResponder()) return false;
  tell([&](TextViewDelegate& delegate) { delegate.textViewDidBeginEditing(*this); });
  return true;
}

bool TextView::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  if (auto delegate = delegate_.lock(); delegate && !delegate->textViewShouldEndEditing(*this)) return false;
  // Only the delegate can veto here; did-end follows regardless of the base call.
  TextInputView::resignFirstResponder();
  tell([&](TextViewDelegate& delegate) { delegate.textViewDidEndEditing(*this); });
  return true;
}

void TextView::beginFloatingCursor() {
  tell([&](TextViewDelegate& delegate) { delegate.textViewDidBeginFloatingCursor(*this); });
}

void TextView::endFloatingCursor() {
  tell([&](TextViewDelegate& delegate) { delegate.textViewDidEndFloatingCursor(*this); });
}

Utf16Range TextView::wholeCharacters(Utf16Range range) const {
  // An offset inside a surrogate pair moves to the pair's start.
  auto snap = [&](std::uint64_t offset) {
    auto inText = static_cast<std::uint32_t>(std::min<std::uint64_t>(offset, storage_.length().value));
    // Going to a byte and back snaps to a character start. In "a😀", offset 2 becomes byte 1 and
    // then unit 1.
    return storage_.utf16Offset(storage_.byteOffset({inText})).value;
  };
  std::uint32_t start = snap(range.location.value);
  // The end is summed in 64 bits and kept at or after the start, so the length cannot go negative.
  std::uint32_t end = std::max(start, snap(std::uint64_t{range.location.value} + range.length));
  return {{start}, end - start};
}

Utf16Range TextView::clamped(Utf16Range range) const {
  Utf16Range whole = wholeCharacters(range);
  if (!selectable_) whole.length = 0;
  return whole;
}

void TextView::selectWithoutEndingRun(Utf16Range range) {
  Utf16Range before = selection_;
  selection_ = clamped(range);
  if (selection_ != before) tell([&](TextViewDelegate& delegate) { delegate.textViewDidChangeSelection(*this); });
}

void TextView::setSelectedRange(uikit::TextRange range) {
  auto units = [](std::size_t value) { return static_cast<std::uint32_t>(std::min<std::size_t>(value, UINT32_MAX)); };
  // An explicit selection ends the undo run; internal reselection goes through
  // selectWithoutEndingRun and keeps it.
  undo_.endRun();
  selectWithoutEndingRun({{units(range.location)}, units(range.length)});
}

void TextView::selectHighlightedRange(std::size_t index) {
  if (auto range = highlightedRanges_.rangeAt(index)) setSelectedRange({range->location.value, range->length});
}

void TextView::setEditable(bool editable) {
  editable_ = editable;
  if (!editable_ && isFirstResponder()) {
    // This resigns through the base class, so the delegate's should-end question is not asked.
    TextInputView::resignFirstResponder();
    tell([&](TextViewDelegate& delegate) { delegate.textViewDidEndEditing(*this); });
  }
}

void TextView::setSelectable(bool selectable) {
  selectable_ = selectable;
  // Selecting the current range again runs it through clamped, which empties it.
  if (!selectable_) selectWithoutEndingRun(selection_);
}

void TextView::setShowLineNumbers(bool show) {
  showLineNumbers_ = show;
  layout_.setShowLineNumbers(show);
  setNeedsLayout();
  updateGutter();
}

void TextView::updateGutter() {
  // The gutter is as wide as the largest line number.
  std::uint32_t digits = 0;
  if (showLineNumbers_) {
    // Counts the digits of the line count. With 99 line breaks there are 100 lines, which gives 3
    // digits. The count is 0 while line numbers are hidden.
    for (std::uint32_t lines = storage_.summary().newlines + 1; lines > 0; lines /= 10) ++digits;
  }
  if (digits == gutterDigits_) return;
  gutterDigits_ = digits;
  tell([&](TextViewDelegate& delegate) { delegate.textViewDidChangeGutterWidth(*this); });
}

}  // namespace codeeditor
