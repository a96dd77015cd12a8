/*
 * Builds the layer tree from scratch, copies it, and hands edits, settling and reparsing to the
 * per-layer helpers. Reparsing applies every deferred tree shift before reading the trees, and
 * applyEdit is one edit followed at once by a reparse of what it wrote.
 */
#include "platform/codeeditor/syntax_layers.h"

#include <utility>

#include "platform/codeeditor/layer_parsing.h"

namespace codeeditor {

SyntaxLayers::SyntaxLayers(std::shared_ptr<const TreeSitterLanguage> language,
                           std::shared_ptr<const LanguageProvider> provider, const TextSource& text, TSParser* parser)
    : provider_(std::move(provider)) {
  // Without a language root_ stays null, and every later call leaves the layers empty.
  if (!language) return;
  root_ = std::make_unique<SyntaxLayer>();
  root_->language = std::move(language);
  buildLayer(*root_, text, provider_.get(), parser, 0);
}

SyntaxLayers SyntaxLayers::copy() const {
  SyntaxLayers copy;
  copy.provider_ = provider_;
  if (root_) copy.root_ = std::make_unique<SyntaxLayer>(copyLayer(*root_));
  return copy;
}

void SyntaxLayers::edit(const TSInputEdit& edit) {
  if (root_) moveLayer(*root_, edit);
}

void SyntaxLayers::settle(ByteSpan span) {
  if (root_) visitReaching(*root_, span, settleLayer);
}

void SyntaxLayers::settleAll() {
  if (root_) visitLayer(*root_, settleLayer);
}

std::vector<ByteSpan> SyntaxLayers::reparse(const std::vector<ByteSpan>& edited, const TextSource& text,
                                            TSParser* parser) {
  // Never set, so the optional always holds a value.
  const std::atomic<bool> never{false};
  return *reparseUnlessSuperseded(edited, text, parser, never);
}

std::optional<std::vector<ByteSpan>> SyntaxLayers::reparseUnlessSuperseded(const std::vector<ByteSpan>& edited,
                                                                           const TextSource& text, TSParser* parser,
                                                                           const std::atomic<bool>& superseded) {
  std::vector<ByteSpan> changed;
  if (!root_) return changed;
  // The reparse reads every tree, so each deferred shift is applied first.
  settleAll();
  LayerReparse reparse{edited, text, provider_.get(), parser, changed, &superseded};
  reparseLayer(*root_, reparse, 0);
  // Set when superseded was seen while the root was parsed.
  if (reparse.stopped) return std::nullopt;
  return changed;
}

std::vector<ByteSpan> SyntaxLayers::applyEdit(const TSInputEdit& edit, const TextSource& text, TSParser* parser) {
  this->edit(edit);
  // Example: replacing bytes 10 to 12 with five bytes gives the span {10, 15} of the new text.
  return reparse({{edit.start_byte, edit.new_end_byte}}, text, parser);
}

}  // namespace codeeditor
