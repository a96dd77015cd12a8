#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/codeeditor/editor_state.h"
#include "platform/codeeditor/text_view.h"
#include "platform/foundation/dispatch_queue.h"
#include "platform/host/value.h"

namespace editor {

// The editor component's native view: the fields its editor-state operations
// read and write. Main thread only; held by shared pointer so that pending
// work items can keep it.
class CodeEditorView : public std::enable_shared_from_this<CodeEditorView> {
 public:
  std::shared_ptr<codeeditor::TextView> textView = std::make_shared<codeeditor::TextView>();
  std::string text;
  bool shouldFillBackground = true;
  std::string textType = "json";
  host::Value fontSize = 14;
  std::uint64_t stateGeneration = 0;

  // Starts a build of the editor state from the current text, text type and
  // font size; the newest build requested is installed later on the main queue.
  void reloadEditorState();
  // The same, building on `buildQueue` instead of the global user-initiated queue.
  void reloadEditorState(foundation::DispatchQueue& buildQueue);
  // Installs `state` unless a newer build was requested after `generation`.
  void applyEditorState(std::shared_ptr<const codeeditor::EditorState> state, std::uint64_t generation);
};

// The font size prop as a floating value.
double fontSizeValue(const host::Value& fontSize);

}  // namespace editor
