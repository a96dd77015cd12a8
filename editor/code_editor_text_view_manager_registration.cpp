#include "editor/code_editor_text_view_manager.h"

// Runs before main, so the host finds the class however early it looks.
namespace {
const bool registered = [] {
  host::registerModuleClass(host::moduleClass<editor::CodeEditorTextViewManager>("CodeEditorTextViewManager"));
  return true;
}();
}  // namespace
