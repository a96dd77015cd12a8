#pragma once

#include <memory>
#include <string_view>

#include "platform/codeeditor/tree_sitter_language.h"

namespace editor {

// The languages embedded in HTML, by the names the injection queries give.
class HtmlLanguageProvider final : public codeeditor::LanguageProvider {
 public:
  std::shared_ptr<const codeeditor::TreeSitterLanguage> languageForInjection(std::string_view name) const override;
};

}  // namespace editor
