#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "editor/code_editor_view.h"
#include "platform/codeeditor/editor_state.h"

namespace editor {

// Copies of the view's fields, taken on the main thread.
struct EditorStateInputs {
  std::string text;
  std::string textType;
  double fontSize = 14;
};

// The state for the inputs: the light theme for the font size and the
// language that `textType` selects ("html", "graphql", "json", "bash";
// anything else is plain text). Any thread.
std::shared_ptr<const codeeditor::EditorState> makeEditorState(EditorStateInputs inputs);

// Makes the state, then hands it to the view's applyEditorState on the main queue.
void buildEditorState(std::shared_ptr<CodeEditorView> view, EditorStateInputs inputs, std::uint64_t generation);

}  // namespace editor
