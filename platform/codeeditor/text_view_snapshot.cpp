/*
 * Builds a JSON snapshot of the text view on top of the base input view's snapshot. It holds the
 * text, selection, flags, layout values, input traits by name, character pairs, optional colours,
 * undo availability and highlighted ranges. The helpers turn enums into names, colours into JSON
 * or null, and ranges into location and length.
 */
#include "platform/codeeditor/text_view.h"
#include "platform/uikit/snapshot_json.h"

namespace codeeditor {
namespace {

const char* nameOf(LineSelectionDisplayType type) {
  switch (type) {
    case LineSelectionDisplayType::disabled:
      return "disabled";
    case LineSelectionDisplayType::line:
      return "line";
    case LineSelectionDisplayType::lineFragment:
      return "lineFragment";
  }
  // Reached only for a value outside the listed cases.
  return "disabled";
}

// The traits of one kind share their three values.
template <typename Type>
const char* threeWay(Type type) {
  // Serves any enum with no and yes members; every other value is reported as "default".
  if (type == Type::no) return "no";
  if (type == Type::yes) return "yes";
  return "default";
}

const char* nameOf(TextAutocapitalizationType type) {
  switch (type) {
    case TextAutocapitalizationType::none:
      return "none";
    case TextAutocapitalizationType::words:
      return "words";
    case TextAutocapitalizationType::sentences:
      return "sentences";
    case TextAutocapitalizationType::allCharacters:
      return "allCharacters";
  }
  // Reached only for a value outside the listed cases.
  return "none";
}

nlohmann::json optionalColor(const std::optional<uikit::Color>& color) {
  // An absent colour becomes JSON null, not a missing key.
  return color ? uikit::toJson(*color) : nlohmann::json();
}

// Both fields are in UTF-16 units.
nlohmann::json rangeJson(Utf16Range range) { return {{"location", range.location.value}, {"length", range.length}}; }

}  // namespace

nlohmann::json TextView::inspect() const {
  // The base snapshot comes first, so any key set below replaces a base key of the same name.
  nlohmann::json snapshot = TextInputView::inspect();
  snapshot["text"] = text();
  snapshot["selectedRange"] = rangeJson(selection_);
  snapshot["isEditable"] = editable_;
  snapshot["isSelectable"] = selectable_;
  snapshot["showLineNumbers"] = showLineNumbers_;
  snapshot["lineSelectionDisplayType"] = nameOf(lineSelectionDisplayType);
  snapshot["showTabs"] = showTabs;
  snapshot["showSpaces"] = showSpaces;
  snapshot["showLineBreaks"] = showLineBreaks;
  snapshot["showSoftLineBreaks"] = showSoftLineBreaks;
  snapshot["showPageGuide"] = showPageGuide;
  snapshot["pageGuideColumn"] = pageGuideColumn;
  // These two are read through getters instead of fields.
  snapshot["isLineWrappingEnabled"] = isLineWrappingEnabled();
  snapshot["lineHeightMultiplier"] = lineHeightMultiplier();
  snapshot["textContainerInset"] = uikit::toJson(textContainerInset_);
  snapshot["contentSize"] = uikit::toJson(contentSize_);
  snapshot["contentInset"] = uikit::toJson(contentInset);
  snapshot["scrollIndicatorInsets"] = uikit::toJson(scrollIndicatorInsets);
  snapshot["isScrollEnabled"] = isScrollEnabled;
  snapshot["showsHorizontalScrollIndicator"] = showsHorizontalScrollIndicator;
  snapshot["showsVerticalScrollIndicator"] = showsVerticalScrollIndicator;
  snapshot["alwaysBounceVertical"] = alwaysBounceVertical;
  snapshot["isAutomaticScrollEnabled"] = isAutomaticScrollEnabled;
  // Any kind other than tab is reported as "space".
  snapshot["indentStrategy"] = {{"kind", indentStrategy_.kind == IndentStrategy::Kind::tab ? "tab" : "space"},
                                {"length", indentStrategy_.length}};
  snapshot["autocorrectionType"] = threeWay(inputTraits.autocorrectionType);
  snapshot["autocapitalizationType"] = nameOf(inputTraits.autocapitalizationType);
  snapshot["smartQuotesType"] = threeWay(inputTraits.smartQuotesType);
  snapshot["smartDashesType"] = threeWay(inputTraits.smartDashesType);
  snapshot["smartInsertDeleteType"] = threeWay(inputTraits.smartInsertDeleteType);
  snapshot["spellCheckingType"] = threeWay(inputTraits.spellCheckingType);
  // Pairs are listed in the order of characterPairs.
  auto pairs = nlohmann::json::array();
  for (const auto& pair : characterPairs)
    pairs.push_back({{"leading", pair->leading()}, {"trailing", pair->trailing()}});
  snapshot["characterPairs"] = std::move(pairs);
  // Every mode other than disabled is reported as immediatelyFollowingLeadingComponent.
  snapshot["characterPairTrailingComponentDeletionMode"] =
      characterPairTrailingComponentDeletionMode == CharacterPairTrailingComponentDeletionMode::disabled
          ? "disabled"
          : "immediatelyFollowingLeadingComponent";
  snapshot["insertionPointColor"] = optionalColor(insertionPointColor);
  snapshot["selectionBarColor"] = optionalColor(selectionBarColor);
  snapshot["selectionHighlightColor"] = optionalColor(selectionHighlightColor);
  snapshot["canUndo"] = undo_.canUndo();
  snapshot["canRedo"] = undo_.canRedo();
  auto highlighted = nlohmann::json::array();
  // Ranges appear in the order all() returns them.
  for (const auto& range : highlightedRanges_.all()) {
    highlighted.push_back({{"id", range.id},
                           {"range", rangeJson(range.range)},
                           {"color", uikit::toJson(range.color)},
                           {"cornerRadius", range.cornerRadius}});
  }
  snapshot["highlightedRanges"] = std::move(highlighted);
  return snapshot;
}

}  // namespace codeeditor
