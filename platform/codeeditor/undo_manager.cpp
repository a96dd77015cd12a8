/*
 * Keeps undo and redo stacks of steps, each a list of text changes. registerChange() either starts
 * a new step or grows the open run of typing or deleting. undo() and redo() turn a step into
 * replacements and hand them to the apply_ callback. applying_ blocks re-entry and registration
 * while that callback runs.
 */
#include "platform/codeeditor/undo_manager.h"

#include "platform/codeeditor/text_storage.h"

namespace codeeditor {
namespace {

std::uint32_t utf16Length(std::string_view text) { return summarize(text).utf16; }

}  // namespace

void UndoManager::registerChange(TextChange change, EditKind kind) {
  // Changes made while a step is being applied are not recorded.
  if (applying_) return;
  redoSteps_.clear();
  // A run continues only for the same kind, never for other, and only when a step exists to
  // extend.
  bool continues = runOpen_ && kind == runKind_ && kind != EditKind::other && !undoSteps_.empty();
  runOpen_ = kind != EditKind::other;
  runKind_ = kind;
  if (!continues) {
    undoSteps_.push_back({std::move(change)});
    return;
  }
  TextChange& last = undoSteps_.back().back();
  // Typing straight on after the last insertion, or deleting straight back
  // from it, grows that change instead of adding one.
  if (kind == EditKind::typing && last.oldText.empty() && change.oldText.empty() &&
      change.location.value == last.location.value + utf16Length(last.newText)) {
    last.newText += change.newText;
    last.selectionAfter = change.selectionAfter;
    return;
  }
  if (kind == EditKind::deleting && last.newText.empty() && change.newText.empty() &&
      change.location.value + utf16Length(change.oldText) == last.location.value) {
    last.oldText.insert(0, change.oldText);
    last.location = change.location;
    last.selectionAfter = change.selectionAfter;
    return;
  }
  // Same kind but not adjacent: the change joins the current step, so one undo reverts both.
  undoSteps_.back().push_back(std::move(change));
}

void UndoManager::undo() {
  if (undoSteps_.empty() || applying_) return;
  Step step = std::move(undoSteps_.back());
  undoSteps_.pop_back();
  // Closing the run means the next edit starts a new step.
  runOpen_ = false;
  std::vector<Replacement> replacements;
  // In reverse order, so later changes are undone first; each one replaces its new text's span
  // with the old text.
  for (auto change = step.rbegin(); change != step.rend(); ++change) {
    replacements.push_back({{change->location, utf16Length(change->newText)}, change->oldText});
  }
  applying_ = true;
  // The selection returns to where it was before the step's first change.
  apply_(replacements, step.front().selectionBefore);
  applying_ = false;
  redoSteps_.push_back(std::move(step));
}

void UndoManager::redo() {
  if (redoSteps_.empty() || applying_) return;
  Step step = std::move(redoSteps_.back());
  redoSteps_.pop_back();
  runOpen_ = false;
  std::vector<Replacement> replacements;
  // In forward order, each change replaces its old text's span with the new text.
  for (const auto& change : step)
    replacements.push_back({{change.location, utf16Length(change.oldText)}, change.newText});
  applying_ = true;
  apply_(replacements, step.back().selectionAfter);
  applying_ = false;
  undoSteps_.push_back(std::move(step));
}

void UndoManager::removeAllActions() {
  undoSteps_.clear();
  redoSteps_.clear();
  runOpen_ = false;
}

}  // namespace codeeditor
