#include <memory>

#include "editor/code_editor_view.h"
#include "platform/host/bridge.h"
#include "platform/host/input_accessory_view.h"

namespace editor {

void CodeEditorView::applySpecialAccessoryView() {
  // False leaves whatever is installed: neither prop ever removes an accessory view.
  if (!useSpecialAccessoryView_) return;
  // So that undo and redo show the editor's state as it is now.
  rebuildToolbarGroups();
  textView_->setInputAccessoryView(keyboardToolbarView_);
}

void CodeEditorView::attachInputAccessoryView() {
  if (inputAccessoryViewID_.empty() || !bridge_) return;
  auto* manager = bridge_->uiManager();
  // A view the host did not place has no root to look in.
  if (!manager || !hostTag) return;
  // The completion keeps the view alive until it has run.
  auto self = std::static_pointer_cast<CodeEditorView>(shared_from_this());
  manager->rootViewForTag(*hostTag,
                          [self](std::shared_ptr<uikit::View> rootView) { self->installInputAccessoryView(rootView); });
}

void CodeEditorView::installInputAccessoryView(const std::shared_ptr<uikit::View>& rootView) {
  if (!rootView || !rootView->hostTag || !bridge_) return;
  auto* manager = bridge_->uiManager();
  // The ID as it is now; an empty one would match any view that has none.
  if (!manager || inputAccessoryViewID_.empty()) return;
  auto component = std::dynamic_pointer_cast<host::InputAccessoryView>(
      manager->viewForNativeID(inputAccessoryViewID_, *rootView->hostTag));
  if (!component) return;
  textView_->setInputAccessoryView(component->inputAccessoryView());
  // A keyboard that is showing takes the new accessory at once.
  textView_->reloadInputViews();
}

}  // namespace editor
