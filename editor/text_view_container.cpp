/*
 * Connects a code editor text view to the host's text-input view. Keyboard input and selection
 * calls are forwarded to the text view, and first-responder changes are made on both views in a
 * fixed order. inspect extends the base snapshot with the text view's text, selection, undo state
 * and settings. Enum settings become fixed strings through small name helpers.
 */
#include "editor/text_view_container.h"

#include <algorithm>
#include <limits>

#include "platform/uikit/snapshot_json.h"

namespace editor {
namespace {

// Narrows a host size to the text view's 32-bit units by saturating instead of wrapping: 2^40
// becomes 4294967295.
std::uint32_t clampedUnits(std::size_t units) {
  return std::uint32_t(std::min<std::size_t>(units, std::numeric_limits<std::uint32_t>::max()));
}

const char* name(codeeditor::LineSelectionDisplayType type) {
  switch (type) {
    case codeeditor::LineSelectionDisplayType::disabled:
      return "disabled";
    case codeeditor::LineSelectionDisplayType::line:
      return "line";
    case codeeditor::LineSelectionDisplayType::lineFragment:
      return "lineFragment";
  }
  // Reached only for a value outside the listed enumerators, which is written as the empty string.
  return "";
}

// Each trait as "default", "no" or "yes"; autocapitalisation by its kind.
template <typename Trait>
const char* traitName(Trait trait) {
  switch (trait) {
    case Trait::defaultType:
      return "default";
    case Trait::no:
      return "no";
    case Trait::yes:
      return "yes";
  }
  return "";
}

const char* name(codeeditor::TextAutocapitalizationType type) {
  switch (type) {
    case codeeditor::TextAutocapitalizationType::none:
      return "none";
    case codeeditor::TextAutocapitalizationType::words:
      return "words";
    case codeeditor::TextAutocapitalizationType::sentences:
      return "sentences";
    case codeeditor::TextAutocapitalizationType::allCharacters:
      return "allCharacters";
  }
  return "";
}

// An unset colour becomes JSON null, so the key is present either way.
nlohmann::json optionalColor(const std::optional<uikit::Color>& color) {
  return color ? uikit::toJson(*color) : nlohmann::json();
}

}  // namespace

nlohmann::json TextViewContainer::inspect() const {
  const codeeditor::TextView& view = *textView_;
  nlohmann::json snapshot = TextInputView::inspect();
  auto pairs = nlohmann::json::array();
  // Each pair becomes a two-element array, leading component first.
  for (const auto& pair : view.characterPairs) pairs.push_back({pair->leading(), pair->trailing()});
  codeeditor::Utf16Range selection = view.selectedRange();
  // update overwrites any base key that has the same name. The selection is in the text view's
  // UTF-16 units. The indent kind is "tab", or else "space". The deletion mode is "disabled" for
  // anything other than immediatelyFollowingLeadingComponent.
  snapshot.update(nlohmann::json{
      {"text", view.text()},
      {"selectedRange", {{"location", selection.location.value}, {"length", selection.length}}},
      {"canUndo", view.undoManager().canUndo()},
      {"canRedo", view.undoManager().canRedo()},
      {"isEditing", view.isFirstResponder()},
      {"isEditable", view.isEditable()},
      {"isSelectable", view.isSelectable()},
      {"showLineNumbers", view.showLineNumbers()},
      {"editorBackgroundColor", optionalColor(view.backgroundColor)},
      {"isScrollEnabled", view.isScrollEnabled},
      {"showsHorizontalScrollIndicator", view.showsHorizontalScrollIndicator},
      {"showsVerticalScrollIndicator", view.showsVerticalScrollIndicator},
      {"alwaysBounceVertical", view.alwaysBounceVertical},
      {"clipsToBounds", view.clipsToBounds},
      {"lineSelectionDisplayType", name(view.lineSelectionDisplayType)},
      {"showTabs", view.showTabs},
      {"showSpaces", view.showSpaces},
      {"showLineBreaks", view.showLineBreaks},
      {"showSoftLineBreaks", view.showSoftLineBreaks},
      {"showPageGuide", view.showPageGuide},
      {"pageGuideColumn", view.pageGuideColumn},
      {"isLineWrappingEnabled", view.isLineWrappingEnabled},
      {"lineHeightMultiplier", view.lineHeightMultiplier},
      {"textContainerInset", uikit::toJson(view.textContainerInset)},
      {"contentInset", uikit::toJson(view.contentInset)},
      {"scrollIndicatorInsets", uikit::toJson(view.scrollIndicatorInsets)},
      {"isAutomaticScrollEnabled", view.isAutomaticScrollEnabled},
      {"insertionPointColor", optionalColor(view.insertionPointColor)},
      {"selectionBarColor", optionalColor(view.selectionBarColor)},
      {"selectionHighlightColor", optionalColor(view.selectionHighlightColor)},
      {"indentStrategy",
       {{"kind", view.indentStrategy.kind == codeeditor::IndentStrategy::Kind::tab ? "tab" : "space"},
        {"length", view.indentStrategy.length}}},
      {"autocorrectionType", traitName(view.inputTraits.autocorrectionType)},
      {"autocapitalizationType", name(view.inputTraits.autocapitalizationType)},
      {"smartQuotesType", traitName(view.inputTraits.smartQuotesType)},
      {"smartDashesType", traitName(view.inputTraits.smartDashesType)},
      {"smartInsertDeleteType", traitName(view.inputTraits.smartInsertDeleteType)},
      {"spellCheckingType", traitName(view.inputTraits.spellCheckingType)},
      {"characterPairs", pairs},
      {"characterPairTrailingComponentDeletionMode",
       view.characterPairTrailingComponentDeletionMode ==
               codeeditor::CharacterPairTrailingComponentDeletionMode::immediatelyFollowingLeadingComponent
           ? "immediatelyFollowingLeadingComponent"
           : "disabled"},
  });
  return snapshot;
}

bool TextViewContainer::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  // Without a window there is nowhere to take focus.
  if (!window()) return false;
  // The text view goes first, so if its delegate refuses to begin editing, the window's responder
  // stays unchanged.
  if (!textView_->becomeFirstResponder()) return false;
  if (TextInputView::becomeFirstResponder()) return true;
  // The window refused, so the editing just begun is ended; the text view is not left editing
  // while the container is not first responder.
  textView_->resignFirstResponder();
  return false;
}

bool TextViewContainer::resignFirstResponder() {
  // Only a text view that is editing is asked to end. If its delegate refuses, the container keeps
  // first responder too, so the two stay in step.
  if (textView_->isFirstResponder() && !textView_->resignFirstResponder()) return false;
  return TextInputView::resignFirstResponder();
}

// Input and deletion act on the text view directly; the container holds no text of its own.
void TextViewContainer::insertText(std::string_view utf8) { textView_->insertText(utf8); }

void TextViewContainer::deleteBackward() { textView_->deleteBackward(); }

uikit::TextRange TextViewContainer::selectedRange() const {
  codeeditor::Utf16Range range = textView_->selectedRange();
  return {range.location.value, range.length};
}

void TextViewContainer::setSelectedRange(uikit::TextRange range) {
  // Host offsets are wider than the text view's, so both location and length saturate at the
  // 32-bit maximum instead of wrapping to a small offset.
  textView_->setSelectedRange({{clampedUnits(range.location)}, clampedUnits(range.length)});
}

}  // namespace editor
