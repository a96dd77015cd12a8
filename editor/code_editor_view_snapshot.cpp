/*
 * Builds a JSON snapshot of the view's props and state for inspection, layered on the base view's
 * snapshot. Numeric props keep the integer or float kind they were sent with. Callbacks appear
 * only as whether they are set. The text view and the keyboard toolbar add their own nested
 * snapshots.
 */
#include "editor/code_editor_view.h"

namespace editor {
namespace {

// A number prop exactly as it was sent: an integer stays an integer.
nlohmann::json number(const host::Value& value) {
  // Unsigned is tested first because an unsigned value also passes the integer test below; a
  // column of 80 comes back as 80, not 80.0.
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer()) return value.get<std::int64_t>();
  if (value.is_number_float()) return value.get<double>();
  // Anything that is not a number, such as a missing or string prop, shows as JSON null.
  return nullptr;
}

}  // namespace

nlohmann::json CodeEditorView::inspect() const {
  nlohmann::json snapshot = View::inspect();
  // Records only whether a callback is set, since the callback itself has no JSON form.
  auto slot = [](const host::EventBlock& block) { return bool(block); };
  // update overwrites any key the base snapshot already holds, so these values win on a clash.
  snapshot.update(nlohmann::json{
      {"updatesPending", updatesPending_},
      {"stateGeneration", stateGeneration_},
      {"text", text_},
      {"showLineNumbers", showLineNumbers_},
      {"wrapLines", wrapLines_},
      {"showPageGuide", showPageGuide_},
      {"pageGuideColumn", number(pageGuideColumn_)},
      {"showTabs", showTabs_},
      {"tabsWidth", number(tabsWidth_)},
      {"shouldFillBackground", shouldFillBackground_},
      {"showSpaces", showSpaces_},
      {"scrollEnabled", scrollEnabled_},
      {"showLineBreaks", showLineBreaks_},
      {"showSoftLineBreaks", showSoftLineBreaks_},
      {"showsHorizontalScrollIndicator", showsHorizontalScrollIndicator_},
      {"showsVerticalScrollIndicator", showsVerticalScrollIndicator_},
      {"lineHeightMultiplier", number(lineHeightMultiplier_)},
      {"isEditable", isEditable_},
      {"selectedSearchResult", selectedSearchResult_ ? number(*selectedSearchResult_) : nlohmann::json()},
      {"useSpecialAccessoryView", useSpecialAccessoryView_},
      {"inputAccessoryViewID", inputAccessoryViewID_},
      {"searchQuery", searchQuery_},
      {"textBottomInset", number(textBottomInset_)},
      {"textType", textType_},
      {"autoFocus", autoFocus_},
      {"fontSize", number(fontSize_)},
      {"borderTopLeftRadius", borderTopLeftRadius_},
      {"borderTopRightRadius", borderTopRightRadius_},
      {"borderBottomLeftRadius", borderBottomLeftRadius_},
      {"borderBottomRightRadius", borderBottomRightRadius_},
      {"borderRadius", borderRadius()},
      {"onChangeText", slot(onChangeText_)},
      {"onSearchResultChange", slot(onSearchResultChange_)},
      {"onFocus", slot(onFocus_)},
      {"onBlur", slot(onBlur_)},
      {"textView", textView_->inspect()},
      {"keyboardToolbarView", keyboardToolbarView_->inspect()},
  });
  return snapshot;
}

}  // namespace editor
