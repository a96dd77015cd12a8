#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codeeditor/text_offsets.h"

namespace codeeditor {

// One replacement of a text: at `location`, `oldText` became `newText`
// (UTF-8), with the selection as it was before and after.
struct TextChange {
  Utf16Offset location;
  std::string oldText;
  std::string newText;
  Utf16Range selectionBefore;
  Utf16Range selectionAfter;
};

// The undo and redo steps of a text view. A step is a group of changes; a run
// of typed characters is one step, ended by a selection change or by an edit
// of another kind. Undo and redo hand the replacements back to the text view,
// which makes them as edits.
class UndoManager {
 public:
  struct Replacement {
    Utf16Range range;  // in the text as it is when this replacement is made
    std::string_view text;
  };
  using Apply = std::function<void(const std::vector<Replacement>& replacements, Utf16Range selection)>;
  enum class EditKind { typing, deleting, other };

  explicit UndoManager(Apply apply) : apply_(std::move(apply)) {}
  UndoManager(const UndoManager&) = delete;
  UndoManager& operator=(const UndoManager&) = delete;

  bool canUndo() const { return !undoSteps_.empty(); }
  bool canRedo() const { return !redoSteps_.empty(); }
  void undo();
  void redo();
  void removeAllActions();

  // Called by the text view after each edit it makes; clears the redo steps.
  void registerChange(TextChange change, EditKind kind);
  // Ends the current run: the next change starts a step of its own.
  void endRun() { runOpen_ = false; }
  bool isUndoingOrRedoing() const { return applying_; }

 private:
  using Step = std::vector<TextChange>;

  Apply apply_;
  std::vector<Step> undoSteps_;
  std::vector<Step> redoSteps_;
  bool runOpen_ = false;
  EditKind runKind_ = EditKind::other;
  bool applying_ = false;
};

}  // namespace codeeditor
