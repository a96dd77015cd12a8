/*
 * Turns a UTF-16 range edit into a byte-level replacement and keeps every dependent in step with
 * it. The storage, the parser's edit record, the highlighted ranges and the layout's stale flag
 * are all updated inside replace(). edit() wraps replace() for user edits: it records an undo
 * change, moves the selection, tells the delegate and refreshes the gutter.
 * applyUndoReplacements() replays the undo manager's replacements through replace() in the order
 * given and registers nothing new.
 */
#include <algorithm>

#include "platform/codeeditor/text_view.h"

namespace codeeditor {
namespace {

// Where the parser's position ends after `text` is inserted at `start`.
TSPoint advance(TSPoint start, std::string_view text) {
  // Worked case: inserting "ab\ncd" at row 3, column 5 gives lastBreak 2 and one row, so the end
  // is row 4, column 2. Columns count bytes, because the text's size is used.
  auto lastBreak = text.rfind('\n');
  if (lastBreak == std::string_view::npos) return {start.row, start.column + static_cast<std::uint32_t>(text.size())};
  auto rows = static_cast<std::uint32_t>(std::count(text.begin(), text.end(), '\n'));
  return {start.row + rows, static_cast<std::uint32_t>(text.size() - lastBreak - 1)};
}

}  // namespace

std::string TextView::replace(Utf16Range range, std::string_view text) {
  // Counted from the new text before the storage changes, since the highlighted ranges are shifted
  // using the old range and the new length.
  std::uint32_t units = summarize(text).utf16;
  ByteOffset start = storage_.byteOffset(range.location);
  ByteOffset end = storage_.byteOffset(range.end());
  TSInputEdit edit{};
  edit.start_byte = start.value;
  edit.old_end_byte = end.value;
  edit.new_end_byte = start.value + static_cast<std::uint32_t>(text.size());
  edit.start_point = storage_.point(start);
  edit.old_end_point = storage_.point(end);
  edit.new_end_point = advance(edit.start_point, text);
  // The old text is read before the storage is overwritten; it is returned as the undo change's
  // old text.
  std::string replaced = storage_.substring(start, end);
  storage_.replace(start, end, text);
  highlighter_.applyEdit(edit);
  highlightedRanges_.textDidChange(range, units, storage_.length().value);
  textNeedsLayout();
  return replaced;
}

void TextView::edit(Utf16Range range, std::string_view text, Utf16Range selection, UndoManager::EditKind kind) {
  Utf16Range before = selection_;
  // The undo change records this same adjusted range, so undo replays exactly the span that was
  // replaced.
  Utf16Range whole = wholeCharacters(range);
  std::string replaced = replace(whole, text);
  // Clamped only after the replace, so the selection is checked against the new text's length.
  Utf16Range after = clamped(selection);
  undo_.registerChange({whole.location, std::move(replaced), std::string(text), before, after}, kind);
  selectWithoutEndingRun(after);
  tell([&](TextViewDelegate& delegate) { delegate.textViewDidChange(*this); });
  updateGutter();
}

void TextView::applyUndoReplacements(const std::vector<UndoManager::Replacement>& replacements, Utf16Range selection) {
  for (const auto& replacement : replacements) replace(wholeCharacters(replacement.range), replacement.text);
  selectWithoutEndingRun(selection);
  tell([&](TextViewDelegate& delegate) { delegate.textViewDidChange(*this); });
  updateGutter();
}

}  // namespace codeeditor
