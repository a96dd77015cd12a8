#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/debounced_action.h"
#include "editor/notification_observation.h"
#include "platform/codeeditor/editor_state.h"
#include "platform/codeeditor/text_view.h"
#include "platform/codeeditor/text_view_delegate.h"
#include "platform/foundation/dispatch_queue.h"
#include "platform/foundation/notification_center.h"
#include "platform/host/event_block.h"
#include "platform/host/value.h"
#include "platform/host/view_manager.h"
#include "platform/keyboardtools/keyboard_toolbar_view.h"
#include "platform/uikit/view.h"

namespace host {
class Bridge;
}

namespace editor {

// The editor component's native view: it owns the code-editor text view and
// the keyboard toolbar, keeps every prop and turns it into editor settings,
// answers the editor's delegate, and keeps the text in step with the
// JavaScript side. Main thread only; held by shared pointer, so that pending
// work items can keep it and the editor and the debounced report can refer
// to it weakly.
class CodeEditorView final : public uikit::View, public host::BorderRadiusView, public codeeditor::TextViewDelegate {
  struct Passkey {};

 public:
  static constexpr auto kChangeTextInterval = std::chrono::milliseconds(200);
  static constexpr auto kAutoFocusDelay = std::chrono::milliseconds(200);

  // The one way to make the view; `bridge` may be null.
  static std::shared_ptr<CodeEditorView> initWithBridge(host::Bridge* bridge);
  // Not supported: neither makes a view.
  static std::shared_ptr<CodeEditorView> initWithFrame(uikit::Rect frame);
  static std::shared_ptr<CodeEditorView> initWithCoder(const host::Value& archive);

  explicit CodeEditorView(Passkey);
  ~CodeEditorView() override;

  std::string className() const override { return "CodeEditorView"; }

  codeeditor::TextView& textView() const { return *textView_; }
  keyboardtools::KeyboardToolbarView& keyboardToolbarView() const { return *keyboardToolbarView_; }
  host::Bridge* bridge() const { return bridge_; }
  std::int64_t updatesPending() const { return updatesPending_; }
  std::uint64_t stateGeneration() const { return stateGeneration_; }
  codeeditor::LineSelectionDisplayType lineSelectionDisplayType() const { return lineSelectionDisplayType_; }

  // --- Props: each setter stores the value, then applies it, also when it is unchanged.
  bool showLineNumbers() const { return showLineNumbers_; }
  void setShowLineNumbers(bool value);
  bool wrapLines() const { return wrapLines_; }
  void setWrapLines(bool value);
  bool showPageGuide() const { return showPageGuide_; }
  void setShowPageGuide(bool value);
  const host::Value& pageGuideColumn() const { return pageGuideColumn_; }
  void setPageGuideColumn(host::Value value);
  bool showTabs() const { return showTabs_; }
  void setShowTabs(bool value);
  const host::Value& tabsWidth() const { return tabsWidth_; }
  void setTabsWidth(host::Value value);
  bool shouldFillBackground() const { return shouldFillBackground_; }
  void setShouldFillBackground(bool value);
  bool showSpaces() const { return showSpaces_; }
  void setShowSpaces(bool value);
  bool scrollEnabled() const { return scrollEnabled_; }
  void setScrollEnabled(bool value);
  bool showLineBreaks() const { return showLineBreaks_; }
  void setShowLineBreaks(bool value);
  bool showSoftLineBreaks() const { return showSoftLineBreaks_; }
  void setShowSoftLineBreaks(bool value);
  bool showsHorizontalScrollIndicator() const { return showsHorizontalScrollIndicator_; }
  void setShowsHorizontalScrollIndicator(bool value);
  bool showsVerticalScrollIndicator() const { return showsVerticalScrollIndicator_; }
  void setShowsVerticalScrollIndicator(bool value);
  const host::Value& lineHeightMultiplier() const { return lineHeightMultiplier_; }
  void setLineHeightMultiplier(host::Value value);
  bool isEditable() const { return isEditable_; }
  void setIsEditable(bool value);
  const std::optional<host::Value>& selectedSearchResult() const { return selectedSearchResult_; }
  void setSelectedSearchResult(std::optional<host::Value> value);
  bool useSpecialAccessoryView() const { return useSpecialAccessoryView_; }
  void setUseSpecialAccessoryView(bool value);
  const std::string& inputAccessoryViewID() const { return inputAccessoryViewID_; }
  void setInputAccessoryViewID(std::string value);
  const std::string& searchQuery() const { return searchQuery_; }
  void setSearchQuery(std::string value);
  const host::Value& textBottomInset() const { return textBottomInset_; }
  void setTextBottomInset(host::Value value);
  const std::string& textType() const { return textType_; }
  void setTextType(std::string value);
  bool autoFocus() const { return autoFocus_; }
  void setAutoFocus(bool value);
  const host::Value& fontSize() const { return fontSize_; }
  void setFontSize(host::Value value);
  const std::string& text() const { return text_; }
  // The echo rule: applied only when no report is awaiting its echo.
  void setText(std::string value);

  // --- Event slots
  const host::EventBlock& onChangeText() const { return onChangeText_; }
  void setOnChangeText(host::EventBlock block) { onChangeText_ = std::move(block); }
  const host::EventBlock& onSearchResultChange() const { return onSearchResultChange_; }
  void setOnSearchResultChange(host::EventBlock block) { onSearchResultChange_ = std::move(block); }
  const host::EventBlock& onFocus() const { return onFocus_; }
  void setOnFocus(host::EventBlock block) { onFocus_ = std::move(block); }
  const host::EventBlock& onBlur() const { return onBlur_; }
  void setOnBlur(host::EventBlock block) { onBlur_ = std::move(block); }

  // --- Corners, border and the layout pass
  double borderRadius() const;
  void setBorderRadius(double radius) override;
  double borderTopLeftRadius() const { return borderTopLeftRadius_; }
  void setBorderTopLeftRadius(double radius) override { storeCornerRadius(borderTopLeftRadius_, radius); }
  double borderTopRightRadius() const { return borderTopRightRadius_; }
  void setBorderTopRightRadius(double radius) override { storeCornerRadius(borderTopRightRadius_, radius); }
  double borderBottomLeftRadius() const { return borderBottomLeftRadius_; }
  void setBorderBottomLeftRadius(double radius) override { storeCornerRadius(borderBottomLeftRadius_, radius); }
  double borderBottomRightRadius() const { return borderBottomRightRadius_; }
  void setBorderBottomRightRadius(double radius) override { storeCornerRadius(borderBottomRightRadius_, radius); }
  // A new mask over the current bounds, rounding the corners whose radius is above 0 by the largest radius.
  std::shared_ptr<uikit::ShapeLayer> cornerMask() const;
  void layoutSubviews() override { layoutEditor(); }
  void layoutEditor();

  // --- Commands and text synchronisation
  // Asks the editor to give up focus; onBlur follows when it was editing.
  void blur();
  void emitChangeText();
  void sendFocusEvent(const host::EventBlock& slot);

  // --- Editor state (built off the main thread, installed on it)
  // Builds from the stored text while the state of a text set is on its way,
  // else from the editor's current text, so a rebuild keeps what was typed.
  void reloadEditorState();
  // The same, building on `buildQueue` instead of the global user-initiated queue.
  void reloadEditorState(foundation::DispatchQueue& buildQueue);
  // Installs `state` unless a newer build was requested after `generation`,
  // then runs a search that is set again over the new text.
  void applyEditorState(std::shared_ptr<const codeeditor::EditorState> state, std::uint64_t generation);

  // --- Search and input accessory views
  // Highlights every match of searchQuery and reports their count.
  void runSearch();
  // Selects the highlighted range that selectedSearchResult names, if there is one.
  void selectSearchResult();
  // Looks up the host's input-accessory component named inputAccessoryViewID
  // and installs its accessory view, once the host has answered the root view.
  void attachInputAccessoryView();
  void installInputAccessoryView(const std::shared_ptr<uikit::View>& rootView);

  // --- Keyboard toolbar and keyboard insets
  void rebuildToolbarGroups();
  enum class UndoRedo { undo, redo };
  void performUndoRedo(UndoRedo which);
  void dismissKeyboardAction();
  void keyboardWillChangeFrame(const foundation::Notification& notification);
  void keyboardWillHide(const foundation::Notification& notification);

  // --- The editor's delegate
  bool textViewShouldBeginEditing(codeeditor::TextView&) override { return true; }
  bool textViewShouldEndEditing(codeeditor::TextView&) override { return true; }
  void textViewDidBeginEditing(codeeditor::TextView&) override { sendFocusEvent(onFocus_); }
  void textViewDidEndEditing(codeeditor::TextView&) override { sendFocusEvent(onBlur_); }
  void textViewDidChange(codeeditor::TextView&) override;
  void textViewDidChangeSelection(codeeditor::TextView&) override {}
  bool textViewShouldChangeText(codeeditor::TextView&, codeeditor::Utf16Range, std::string_view) override {
    return true;
  }
  bool textViewShouldInsertCharacterPair(codeeditor::TextView&, const codeeditor::CharacterPair&,
                                         codeeditor::Utf16Range) override {
    return true;
  }
  bool textViewShouldSkipTrailingComponent(codeeditor::TextView&, const codeeditor::CharacterPair&) override {
    return true;
  }
  void textViewDidChangeGutterWidth(codeeditor::TextView&) override {}
  void textViewDidBeginFloatingCursor(codeeditor::TextView&) override {}
  void textViewDidEndFloatingCursor(codeeditor::TextView&) override {}
  void textViewDidLoopToFirstHighlightedRange(codeeditor::TextView&) override {}
  void textViewDidLoopToLastHighlightedRange(codeeditor::TextView&) override {}
  bool textViewCanReplaceTextInHighlightedRange(codeeditor::TextView&, const codeeditor::HighlightedRange&) override {
    return false;
  }
  void textViewReplaceTextInHighlightedRange(codeeditor::TextView&, const codeeditor::HighlightedRange&,
                                             std::string_view) override {}

  // The base's keys, the view's fields under their names and "textView": the editor's settings.
  nlohmann::json inspect() const override;
  uikit::KeyboardToolbarControl* keyboardToolbar() override { return keyboardToolbarView_.get(); }

 private:
  void storeCornerRadius(double& corner, double radius);
  void applyBackgroundFill();
  void applyTextBottomInset();
  void applyTabsWidth();
  void applyPageGuideColumn();
  void applyLineHeightMultiplier();
  void applySpecialAccessoryView();

  std::shared_ptr<codeeditor::TextView> textView_;
  std::int64_t updatesPending_ = 0;
  std::optional<DebouncedAction> debouncedChangeText_;
  host::Bridge* bridge_ = nullptr;
  std::shared_ptr<keyboardtools::KeyboardToolbarView> keyboardToolbarView_;
  host::EventBlock onFocus_;
  host::EventBlock onBlur_;
  host::EventBlock onChangeText_;
  host::EventBlock onSearchResultChange_;
  double borderTopLeftRadius_ = 0;
  double borderTopRightRadius_ = 0;
  double borderBottomLeftRadius_ = 0;
  double borderBottomRightRadius_ = 0;
  std::string text_;
  codeeditor::LineSelectionDisplayType lineSelectionDisplayType_ = codeeditor::LineSelectionDisplayType::line;
  bool showLineNumbers_ = true;
  bool wrapLines_ = true;
  bool showPageGuide_ = false;
  host::Value pageGuideColumn_ = 80;
  bool showTabs_ = false;
  host::Value tabsWidth_ = 2;
  bool shouldFillBackground_ = true;
  bool showSpaces_ = false;
  bool scrollEnabled_ = true;
  bool showLineBreaks_ = false;
  bool showSoftLineBreaks_ = false;
  bool showsHorizontalScrollIndicator_ = false;
  bool showsVerticalScrollIndicator_ = false;
  host::Value lineHeightMultiplier_ = 1.0;
  bool isEditable_ = true;
  std::optional<host::Value> selectedSearchResult_;
  bool useSpecialAccessoryView_ = false;
  std::string inputAccessoryViewID_;
  std::string searchQuery_;
  host::Value textBottomInset_ = 0;
  std::string textType_ = "json";
  bool autoFocus_ = false;
  host::Value fontSize_ = 14;
  std::uint64_t stateGeneration_ = 0;
  bool textStateOnItsWay_ = false;  // a text set asked for a state that is not installed yet
  bool typedSinceRebuildAsked_ = false;  // the text changed after the last build was asked for
  std::vector<std::unique_ptr<NotificationObservation>> keyboardObservations_;
};

// The font size prop as a floating value.
double fontSizeValue(const host::Value& fontSize);

}  // namespace editor
