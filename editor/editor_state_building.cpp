#include "editor/editor_state_building.h"

#include "editor/html_language_provider.h"
#include "editor/lumenkite_light_theme.h"
#include "platform/languages/language_definitions.h"

namespace editor {

double fontSizeValue(const host::Value& fontSize) { return fontSize.is_number() ? fontSize.get<double>() : 14.0; }

std::shared_ptr<const codeeditor::EditorState> makeEditorState(EditorStateInputs inputs) {
  std::shared_ptr<const codeeditor::Theme> theme = makeLightTheme(inputs.fontSize);
  const std::string& type = inputs.textType;
  std::shared_ptr<const codeeditor::TreeSitterLanguage> language;
  std::shared_ptr<const codeeditor::LanguageProvider> provider;
  if (type == "html") {
    language = languages::html();
    provider = std::make_shared<HtmlLanguageProvider>();
  } else if (type == "graphql") {
    language = languages::graphql();
  } else if (type == "json") {
    language = languages::json();
  } else if (type == "bash") {
    language = languages::bash();
  }
  if (!language) return std::make_shared<codeeditor::EditorState>(std::move(inputs.text), theme);
  return std::make_shared<codeeditor::EditorState>(std::move(inputs.text), theme, language, provider);
}

void buildEditorState(std::shared_ptr<CodeEditorView> view, EditorStateInputs inputs, std::uint64_t generation) {
  auto state = makeEditorState(std::move(inputs));
  foundation::DispatchQueue::main().async([view = std::move(view), state = std::move(state), generation]() mutable {
    view->applyEditorState(std::move(state), generation);
  });
}

void CodeEditorView::reloadEditorState() {
  reloadEditorState(foundation::DispatchQueue::global(foundation::QualityOfService::userInitiated));
}

void CodeEditorView::reloadEditorState(foundation::DispatchQueue& buildQueue) {
  std::uint64_t generation = ++stateGeneration_;
  typedSinceRebuildAsked_ = false;
  // Until the state a text set asked for is installed, the editor still shows
  // the text that set replaces; after that, what was typed is the text.
  EditorStateInputs inputs{textStateOnItsWay_ ? text_ : textView_->text(), textType_, fontSizeValue(fontSize_)};
  buildQueue.async([view = std::static_pointer_cast<CodeEditorView>(shared_from_this()), inputs = std::move(inputs),
                    generation]() mutable { buildEditorState(std::move(view), std::move(inputs), generation); });
}

void CodeEditorView::applyEditorState(std::shared_ptr<const codeeditor::EditorState> state, std::uint64_t generation) {
  if (generation != stateGeneration_) return;  // a newer build is on its way
  // Keys typed while a rebuild of the editor's own text was being built are
  // not in it: build again rather than lose them.
  if (!textStateOnItsWay_ && typedSinceRebuildAsked_) {
    reloadEditorState();
    return;
  }
  textView_->backgroundColor =
      shouldFillBackground_ ? makeLightTheme(fontSizeValue(fontSize_))->backgroundColor() : uikit::Color::clear();
  textView_->setState(std::move(state));
  textStateOnItsWay_ = false;
  // The old results belong to the text that went.
  if (!searchQuery_.empty()) runSearch();
}

}  // namespace editor
