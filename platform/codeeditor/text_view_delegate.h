#pragma once

#include <string_view>

#include "platform/codeeditor/character_pair.h"
#include "platform/codeeditor/text_offsets.h"

namespace codeeditor {

class TextView;
struct HighlightedRange;  // the search's highlighted ranges

// What a text view asks and tells the object it works for. The text view
// holds its delegate weakly and calls it on the main thread. The default
// answers let everything happen and ignore every notice.
class TextViewDelegate {
 public:
  virtual ~TextViewDelegate() = default;

  // Asked before the view becomes first responder; no keeps it from doing so.
  virtual bool textViewShouldBeginEditing(TextView&) { return true; }
  // Asked before the view resigns first responder; no keeps it editing.
  virtual bool textViewShouldEndEditing(TextView&) { return true; }
  virtual void textViewDidBeginEditing(TextView&) {}
  virtual void textViewDidEndEditing(TextView&) {}
  // After every edit of the text: typing, deleting, undo and redo; never
  // after a state is installed.
  virtual void textViewDidChange(TextView&) {}
  virtual void textViewDidChangeSelection(TextView&) {}
  // Asked before a keyboard edit replaces `range` by `text`; no drops the edit.
  virtual bool textViewShouldChangeText(TextView&, Utf16Range, std::string_view) { return true; }
  // Asked before typing a pair's leading component also inserts its trailing one.
  virtual bool textViewShouldInsertCharacterPair(TextView&, const CharacterPair&, Utf16Range) { return true; }
  // Asked before typing a pair's trailing component moves over the one already after the insertion point.
  virtual bool textViewShouldSkipTrailingComponent(TextView&, const CharacterPair&) { return true; }
  virtual void textViewDidChangeGutterWidth(TextView&) {}
  virtual void textViewDidBeginFloatingCursor(TextView&) {}
  virtual void textViewDidEndFloatingCursor(TextView&) {}
  virtual void textViewDidLoopToFirstHighlightedRange(TextView&) {}
  virtual void textViewDidLoopToLastHighlightedRange(TextView&) {}
  virtual bool textViewCanReplaceTextInHighlightedRange(TextView&, const HighlightedRange&) { return false; }
  virtual void textViewReplaceTextInHighlightedRange(TextView&, const HighlightedRange&, std::string_view) {}
};

}  // namespace codeeditor
