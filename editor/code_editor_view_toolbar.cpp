/*
 * Builds the keyboard toolbar and answers keyboard frame notifications. rebuildToolbarGroups lays
 * out undo and redo buttons, four character pickers and a dismiss button. The undo and redo
 * enabled flags are read only when the toolbar is built, so performUndoRedo rebuilds it after each
 * step. Toolbar actions hold the view and the text view weakly, so a button that outlives them
 * does nothing. Keyboard notifications pad the text view's bottom by the keyboard's height and
 * clear that padding when it hides.
 */
#include <array>
#include <string_view>

#include "editor/code_editor_view.h"
#include "editor/insert_text_keyboard_tool.h"
#include "platform/uikit/keyboard.h"

namespace editor {
namespace {

using keyboardtools::BlockKeyboardTool;
using keyboardtools::KeyboardToolGroup;
using keyboardtools::KeyboardToolGroupItem;
using keyboardtools::KeyboardToolGroupItemStyle;
using keyboardtools::SymbolRepresentation;

constexpr double kGroupSpacing = 6;
constexpr double kSymbolPointSize = 14;
constexpr uikit::EdgeInsets kItemInsets{0, 0, 1, 0};

// Each picker begins with its button's own character.
constexpr std::array<std::string_view, 6> kBrackets{"(", "{", "[", "]", "}", ")"};
constexpr std::array<std::string_view, 6> kPunctuation{".", ",", ";", "!", "&", "|"};
constexpr std::array<std::string_view, 7> kOperators{"=", "+", "-", "/", "*", "<", ">"};
constexpr std::array<std::string_view, 8> kSymbols{"#", "\"", "'", "$", "\\", "@", "%", "~"};

// Every item shares these insets and keeps its representative tool out of its picker, so a picker
// lists only the item's tools.
KeyboardToolGroupItem item(KeyboardToolGroupItemStyle style, std::shared_ptr<keyboardtools::KeyboardTool> tool,
                           bool enabled) {
  KeyboardToolGroupItem result;
  result.style = style;
  result.representativeTool = std::move(tool);
  result.contentEdgeInsets = kItemInsets;
  result.isEnabled = enabled;
  result.showsRepresentativeToolInPicker = false;
  return result;
}

// The button types the array's first character, and the picker lists every character, that first
// one included; kBrackets gives a "(" button and six picker entries.
template <std::size_t N>
KeyboardToolGroupItem insertItem(const std::array<std::string_view, N>& characters,
                                 const std::weak_ptr<codeeditor::TextView>& editor) {
  auto result = item(KeyboardToolGroupItemStyle::primary,
                     std::make_shared<InsertTextKeyboardTool>(std::string(characters.front()), editor), true);
  for (std::string_view character : characters) {
    result.tools.push_back(std::make_shared<InsertTextKeyboardTool>(std::string(character), editor));
  }
  return result;
}

}  // namespace

void CodeEditorView::rebuildToolbarGroups() {
  const codeeditor::UndoManager& undoManager = textView_->undoManager();
  bool canUndo = undoManager.canUndo();
  bool canRedo = undoManager.canRedo();
  // shared_from_this needs the view to be owned by a shared_ptr when this runs; only the weak copy
  // goes into the actions, so they never keep the view alive.
  std::weak_ptr<CodeEditorView> weakView = std::static_pointer_cast<CodeEditorView>(shared_from_this());
  std::weak_ptr<codeeditor::TextView> editor = textView_;

  auto symbolTool = [](const char* name, std::function<void()> action) {
    return std::make_shared<BlockKeyboardTool>(SymbolRepresentation{name, kSymbolPointSize}, std::move(action));
  };
  // Each action locks the view when tapped and does nothing once the view is gone.
  auto undoRedo = [weakView](UndoRedo which) {
    return [weakView, which] {
      if (auto self = weakView.lock()) self->performUndoRedo(which);
    };
  };

  // Three groups, all with the same spacing: history, character pickers, dismiss.
  std::vector<KeyboardToolGroup> groups(3);
  groups[0].spacing = kGroupSpacing;
  groups[0].items = {
      item(KeyboardToolGroupItemStyle::secondary, symbolTool("arrow.uturn.backward", undoRedo(UndoRedo::undo)),
           canUndo),
      item(KeyboardToolGroupItemStyle::secondary, symbolTool("arrow.uturn.forward", undoRedo(UndoRedo::redo)), canRedo),
  };
  groups[1].spacing = kGroupSpacing;
  groups[1].items = {insertItem(kBrackets, editor), insertItem(kPunctuation, editor), insertItem(kOperators, editor),
                     insertItem(kSymbols, editor)};
  groups[2].spacing = kGroupSpacing;
  groups[2].items = {item(KeyboardToolGroupItemStyle::secondary,
                          symbolTool("keyboard.chevron.compact.down",
                                     [weakView] {
                                       if (auto self = weakView.lock()) self->dismissKeyboardAction();
                                     }),
                          true)};
  keyboardToolbarView_->setGroups(std::move(groups));
}

void CodeEditorView::performUndoRedo(UndoRedo which) {
  codeeditor::UndoManager& undoManager = textView_->undoManager();
  if (which == UndoRedo::undo) {
    undoManager.undo();
  } else {
    undoManager.redo();
  }
  // Rebuilt so the undo and redo buttons' enabled flags match the manager after this step.
  rebuildToolbarGroups();
}

void CodeEditorView::dismissKeyboardAction() { textView_->resignFirstResponder(); }

void CodeEditorView::keyboardWillChangeFrame(const foundation::Notification& notification) {
  const foundation::UserInfo* userInfo = notification.userInfoDictionary();
  if (!userInfo) return;
  auto entry = userInfo->find(uikit::keyboardFrameEndUserInfoKey);
  if (entry == userInfo->end()) return;
  // A missing userInfo, a missing key or a value that is not a Rect leaves the insets as they
  // were.
  const auto* endFrame = std::any_cast<uikit::Rect>(&entry->second);
  if (!endFrame) return;
  // The height as given, in screen coordinates: not clipped to the view or its safe area.
  uikit::EdgeInsets insets{0, 0, endFrame->height(), 0};
  // Content and scroll indicators get the same bottom padding, so the indicator ends where the
  // text does.
  textView_->contentInset = insets;
  textView_->scrollIndicatorInsets = insets;
}

void CodeEditorView::keyboardWillHide(const foundation::Notification&) {
  // Both are reset to zero insets, removing the keyboard padding.
  textView_->contentInset = {};
  textView_->scrollIndicatorInsets = {};
}

}  // namespace editor
