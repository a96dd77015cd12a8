#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/codeeditor/highlight_map.h"
#include "platform/codeeditor/highlight_run.h"
#include "platform/codeeditor/highlight_style.h"
#include "platform/codeeditor/syntax_layers.h"
#include "platform/codeeditor/theme.h"
#include "platform/codeeditor/tree_sitter_language.h"

namespace codeeditor {

// The contents of a text view: text, theme, the syntax trees of the text and
// the highlighting of the whole text. Making one parses the text; it may be
// made on any thread and is immutable afterwards.
class EditorState {
 public:
  // Plain text.
  EditorState(std::string text, std::shared_ptr<const Theme> theme);
  // Highlighted with `language`, asking `provider` (optional) for injected languages.
  EditorState(std::string text, std::shared_ptr<const Theme> theme, std::shared_ptr<const TreeSitterLanguage> language,
              std::shared_ptr<const LanguageProvider> provider);

  const std::string& text() const { return text_; }
  const std::shared_ptr<const Theme>& theme() const { return theme_; }
  // None for plain text.
  const std::shared_ptr<const TreeSitterLanguage>& language() const { return language_; }
  // In text order, not overlapping; text outside every run has the theme's look.
  const std::vector<HighlightRun>& highlightRuns() const { return runs_; }
  const std::vector<HighlightStyle>& highlightStyles() const { return styles_.styles(); }
  const HighlightStyle& styleOf(const HighlightRun& run) const { return styles_.styles()[run.style]; }

  // What a text view takes over to keep the highlighting current as it is edited.
  const HighlightStyleTable& styleTable() const { return styles_; }
  const SyntaxLayers& syntaxLayers() const { return layers_; }

 private:
  std::string text_;
  std::shared_ptr<const Theme> theme_;
  std::shared_ptr<const TreeSitterLanguage> language_;
  HighlightStyleTable styles_;
  SyntaxLayers layers_;
  std::vector<HighlightRun> runs_;
};

}  // namespace codeeditor
