#pragma once

#include <tree_sitter/api.h>

#include <vector>

#include "platform/codeeditor/editor_state.h"
#include "platform/codeeditor/highlight_map.h"
#include "platform/codeeditor/highlight_run.h"
#include "platform/codeeditor/highlight_style.h"
#include "platform/codeeditor/syntax_layers.h"
#include "platform/codeeditor/text_storage.h"
#include "platform/codeeditor/tree_sitter_owners.h"

namespace codeeditor {

// Keeps a text's highlighting current while it is edited: edits the syntax
// trees, reparses them with their old trees and repaints only where the
// captures may have changed. Main thread only.
class SyntaxHighlighter {
 public:
  SyntaxHighlighter();

  // Starts from the state's trees (copies: the state is left as it is) and highlighting.
  void install(const EditorState& state);

  // The text changed by `edit`; `text` is the new text.
  void applyEdit(const TSInputEdit& edit, const TextStorage& text);

  std::vector<HighlightRun> runs(const TextStorage& text) const;
  const std::vector<HighlightStyle>& styles() const { return styles_.styles(); }
  const SyntaxLayers& layers() const { return layers_; }
  // The byte spans whose style the last edit changed, in text order.
  const std::vector<ByteSpan>& lastRepaint() const { return lastRepaint_; }

 private:
  // The stretch of `span` whose segments differ from the map's.
  ByteSpan changedPart(ByteSpan span, const std::vector<HighlightSegment>& segments) const;

  SyntaxLayers layers_;
  HighlightStyleTable styles_;
  HighlightMap map_;
  ParserOwner parser_;
  std::vector<ByteSpan> lastRepaint_;
};

}  // namespace codeeditor
