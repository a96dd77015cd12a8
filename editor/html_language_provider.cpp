/*
 * Resolves an injection name inside HTML to the language for that region; only four names resolve,
 * matched exactly, and any other name gives null.
 */
#include "editor/html_language_provider.h"

#include "platform/languages/language_definitions.h"

namespace editor {

std::shared_ptr<const codeeditor::TreeSitterLanguage> HtmlLanguageProvider::languageForInjection(
    std::string_view name) const {
  if (name == "javascript") return languages::javascript();
  if (name == "css") return languages::css();
  if (name == "graphql") return languages::graphql();
  if (name == "bash") return languages::bash();
  return nullptr;
}

}  // namespace editor
