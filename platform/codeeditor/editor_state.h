#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/codeeditor/highlight_run.h"
#include "platform/codeeditor/theme.h"
#include "platform/codeeditor/tree_sitter_language.h"

namespace codeeditor {

// How the text of one capture name is drawn, as the theme answered for it.
struct HighlightStyle {
  std::string captureName;
  std::optional<uikit::Color> textColor;  // none: the theme's text colour
  std::optional<uikit::Font> font;        // none: the theme's font
  FontTraits fontTraits;
  std::optional<Shadow> shadow;
};

// The contents of a text view: text, theme and the highlighting of the whole
// text. Making one parses the text; it may be made on any thread and is
// immutable afterwards.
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
  const std::vector<HighlightStyle>& highlightStyles() const { return styles_; }
  const HighlightStyle& styleOf(const HighlightRun& run) const { return styles_[run.style]; }

 private:
  std::string text_;
  std::shared_ptr<const Theme> theme_;
  std::shared_ptr<const TreeSitterLanguage> language_;
  std::shared_ptr<const LanguageProvider> provider_;
  std::vector<HighlightStyle> styles_;
  std::vector<HighlightRun> runs_;
};

}  // namespace codeeditor
