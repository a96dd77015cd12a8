#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/host/view_manager.h"

namespace editor {

// The module through which the bundle places `CodeEditorTextView`: its export
// table, its view and layout-node factories and its `blur` command. It keeps no reference to
// the views it makes; the UI manager's registry is the way from a tag to a view.
class CodeEditorTextViewManager final : public host::ViewManager {
 public:
  // Empty: the host names the module after the class.
  static std::string moduleName() { return ""; }
  static bool requiresMainQueueSetup() { return true; }

  std::vector<host::ExportEntry> exportEntries() const override;
  // A new editor view from the manager's bridge, made even without one.
  std::shared_ptr<uikit::View> view() override;
  // A new layout node, on the layout thread.
  std::shared_ptr<host::ShadowView> shadowView() override;

  // The command: `blurOnMainQueue` for the tag of an editor's view.
  void blur(double node) { blurOnMainQueue(node); }
  // Queues `resignEditorForTag` on the main queue and returns at once.
  void blurOnMainQueue(double node);
  // Main thread: the editor of the view under `node` gives up focus; nothing
  // without a bridge, a UI manager or a view, or for a view of another kind.
  void resignEditorForTag(double node);
};

}  // namespace editor
