/*
 * Routes keyboard input into edits. insertText() sends a line break, a tab or other text down
 * their own paths. Each path works out a replacement and a caret, then goes through
 * keyboardEdit(), which lets the delegate veto the change before edit() applies it. Character
 * pairs are handled here: typing over an existing trailing component, inserting or wrapping with a
 * pair, and deleting an empty pair as a whole.
 */
#include <algorithm>

#include "platform/codeeditor/line_break_indentation.h"
#include "platform/codeeditor/text_view.h"

namespace codeeditor {
namespace {

std::uint32_t utf16Length(std::string_view text) { return summarize(text).utf16; }

std::string textBefore(const TextStorage& text, Utf16Offset at, std::uint32_t units) {
  // Clamped so the start never goes below zero: at 2, asking for 5 units reads from 0.
  std::uint32_t start = at.value - std::min(units, at.value);
  return text.substring(text.byteOffset({start}), text.byteOffset(at));
}

std::string textAfter(const TextStorage& text, Utf16Offset at, std::uint32_t units) {
  // Capped so at + units cannot overflow 32 bits.
  return text.substring(text.byteOffset(at), text.byteOffset({at.value + std::min(units, UINT32_MAX - at.value)}));
}

// Typing `typed` at `at` completes `leading`: the rest of it is already before `at`.
bool completesLeading(const TextStorage& text, Utf16Offset at, std::string_view typed, std::string_view leading) {
  if (leading.empty() || !leading.ends_with(typed)) return false;
  std::string_view rest = leading.substr(0, leading.size() - typed.size());
  return rest.empty() || textBefore(text, at, utf16Length(rest)) == rest;
}

}  // namespace

void TextView::insertText(std::string_view text) {
  if (!editable_ || text.empty()) return;
  if (text == "\n") {
    insertLineBreak();
  } else if (text == "\t") {
    insertTab();
  } else {
    typeCharacters(text);
  }
}

bool TextView::keyboardEdit(Utf16Range range, std::string text, Utf16Range selection, UndoManager::EditKind kind) {
  if (auto delegate = delegate_.lock(); delegate && !delegate->textViewShouldChangeText(*this, range, text)) {
    return false;
  }
  edit(range, text, selection, kind);
  return true;
}

void TextView::typeCharacters(std::string_view text) {
  Utf16Range range = selection_;
  std::uint32_t typed = utf16Length(text);
  // Skipping over a trailing component happens only with an empty selection.
  if (range.length == 0) {
    for (const auto& pair : characterPairs) {
      std::string trailing = pair->trailing();
      if (trailing.empty() || text != trailing ||
          textAfter(storage_, range.location, utf16Length(trailing)) != trailing)
        continue;
      auto delegate = delegate_.lock();
      if (!delegate || delegate->textViewShouldSkipTrailingComponent(*this, *pair)) {
        // Moving over it belongs to the typing: the run goes on.
        selectWithoutEndingRun({{range.location.value + utf16Length(trailing)}, 0});
        return;
      }
      // The delegate refused the skip, so the text falls through to pair insertion or plain
      // typing.
      break;
    }
  }
  for (const auto& pair : characterPairs) {
    if (!completesLeading(storage_, range.location, text, pair->leading())) continue;
    auto delegate = delegate_.lock();
    // A refusal from the delegate drops to plain typing rather than trying later pairs.
    if (delegate && !delegate->textViewShouldInsertCharacterPair(*this, *pair, range)) break;
    // A selection is wrapped in the pair and stays selected inside it.
    std::string replacement = std::string(text) + textAfter(storage_, range.location, range.length) + pair->trailing();
    // Worked case: with "x" selected at 4 and pair "(" ")", typing "(" writes "(x)" and selects
    // {5, 1}.
    keyboardEdit(range, std::move(replacement), {{range.location.value + typed}, range.length},
                 UndoManager::EditKind::typing);
    return;
  }
  // Plain typing replaces the selection and leaves the caret just after the typed text.
  keyboardEdit(range, std::string(text), {{range.location.value + typed}, 0}, UndoManager::EditKind::typing);
}

void TextView::insertLineBreak() {
  Utf16Range range = selection_;
  // The indentation reads the nodes around the caret, which must be in step
  // with the text there; the rest of the text waits for its parse as after any key.
  ByteOffset from = storage_.byteOffset(range.location);
  ByteOffset to = storage_.byteOffset(range.end());
  // The line starts at the caret's byte minus its column, which counts bytes.
  ByteSpan line{from.value - storage_.point(from).column, to.value};
  std::unique_ptr<SyntaxLayer> language = highlighter_.layerInStepAt(from.value, line);
  LineBreakInsertion insertion = lineBreakInsertion(storage_, language.get(), from, to, indentStrategy_);
  // insertion.caret counts from the start of the replaced range.
  keyboardEdit(range, std::move(insertion.text), {{range.location.value + insertion.caret}, 0},
               UndoManager::EditKind::other);
}

void TextView::insertTab() {
  Utf16Range range = selection_;
  std::string indentation = indentStrategy_.text();
  std::uint32_t units = utf16Length(indentation);
  // Uses the kind other, so a tab never joins a typing run in the undo history.
  keyboardEdit(range, std::move(indentation), {{range.location.value + units}, 0}, UndoManager::EditKind::other);
}

void TextView::deleteBackward() {
  if (!editable_) return;
  Utf16Range range = selection_;
  if (range.length == 0) {
    // With the caret at the very start there is nothing to delete.
    if (range.location.value == 0) return;
    // One character: a surrogate pair goes as a whole.
    ByteOffset caret = storage_.byteOffset(range.location);
    Utf16Offset previous = storage_.utf16Offset(storage_.byteOffset({range.location.value - 1}));
    range = {previous, range.location.value - previous.value};
    if (characterPairTrailingComponentDeletionMode ==
        CharacterPairTrailingComponentDeletionMode::immediatelyFollowingLeadingComponent) {
      Utf16Offset at = storage_.utf16Offset(caret);
      for (const auto& pair : characterPairs) {
        std::string leading = pair->leading();
        std::string trailing = pair->trailing();
        if (leading.empty() || trailing.empty()) continue;
        std::uint32_t before = utf16Length(leading);
        // Worked case: "(|)" with pair "(" ")" gives the range {at - 1, 2}, so both components go
        // together.
        if (textBefore(storage_, at, before) == leading && textAfter(storage_, at, utf16Length(trailing)) == trailing) {
          range = {{at.value - before}, before + utf16Length(trailing)};
          break;
        }
      }
    }
  }
  // The caret ends where the deleted range began.
  keyboardEdit(range, std::string(), {range.location, 0}, UndoManager::EditKind::deleting);
}

}  // namespace codeeditor
