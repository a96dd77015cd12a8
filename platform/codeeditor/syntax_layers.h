#pragma once

#include <tree_sitter/api.h>

#include <atomic>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/codeeditor/byte_span.h"
#include "platform/codeeditor/syntax_layer.h"
#include "platform/codeeditor/text_source.h"

namespace codeeditor {

// The syntax trees of a text: its language and every language injected into
// it. Parsing and reparsing read the text through a TextSource; a parser is
// lent for each call (parsers serve one thread at a time, trees may be copied
// to another).
class SyntaxLayers {
 public:
  static constexpr int kMaxInjectionDepth = 4;

  SyntaxLayers() = default;
  // Parses `text` from scratch with `language` and the injected languages `provider` gives.
  SyntaxLayers(std::shared_ptr<const TreeSitterLanguage> language, std::shared_ptr<const LanguageProvider> provider,
               const TextSource& text, TSParser* parser);
  SyntaxLayers(SyntaxLayers&&) noexcept = default;
  SyntaxLayers& operator=(SyntaxLayers&&) noexcept = default;

  // Shallow copies of the trees: the copy can be edited without touching this one.
  SyntaxLayers copy() const;

  // The text changed by `edit`: moves every tree and injected range with it,
  // without parsing. Any number of edits may come before the next reparse.
  // The trees of layers wholly after it move only when settled: settle the
  // layers a span reaches before reading their trees there.
  void edit(const TSInputEdit& edit);
  void settle(ByteSpan span);
  void settleAll();
  // Reparses every tree with its edited old one and looks for injections
  // where the host trees changed; `edited` holds the stretches of `text` (the
  // new text) that the edits since the last parse wrote, in text order, not
  // overlapping. Returns the byte spans of `text` whose highlighting may
  // differ from before, in no order.
  std::vector<ByteSpan> reparse(const std::vector<ByteSpan>& edited, const TextSource& text, TSParser* parser);
  // The same, unless `superseded` is set while the root layer is parsed:
  // then nullopt, and every layer is as the edits left it.
  std::optional<std::vector<ByteSpan>> reparseUnlessSuperseded(const std::vector<ByteSpan>& edited,
                                                               const TextSource& text, TSParser* parser,
                                                               const std::atomic<bool>& superseded);
  // Both, for one edit.
  std::vector<ByteSpan> applyEdit(const TSInputEdit& edit, const TextSource& text, TSParser* parser);

  // Null for plain text.
  const SyntaxLayer* root() const { return root_.get(); }
  // The innermost layer with a tree whose text holds `byte` (or touches it); null when there is none.
  const SyntaxLayer* innermostAt(std::uint32_t byte) const {
    const SyntaxLayer* innermost = nullptr;
    forEachLayerReaching({byte, byte}, [&](const SyntaxLayer& layer) {
      if (layer.tree) innermost = &layer;
    });
    return innermost;
  }
  const std::shared_ptr<const LanguageProvider>& provider() const { return provider_; }

  // Visits every layer in painting order: a host before its injections.
  template <typename Visit>
  void forEachLayer(Visit visit) const {
    if (root_) visitLayer(std::as_const(*root_), visit);
  }
  // The same for the layers whose text reaches into or touches `span`. An
  // injection's text lies within its host's nodes, so no further than from
  // the host's first range to its last.
  template <typename Visit>
  void forEachLayerReaching(ByteSpan span, Visit visit) const {
    if (root_) visitReaching(std::as_const(*root_), span, visit);
  }

 private:
  template <typename Layer, typename Visit>
  static void visitLayer(Layer& layer, Visit& visit) {
    visit(layer);
    for (auto& injection : layer.injections) visitLayer(injection, visit);
  }
  template <typename Layer, typename Visit>
  static void visitReaching(Layer& layer, ByteSpan span, Visit& visit) {
    const auto& ranges = layer.includedRanges;
    if (!ranges.empty() && !touches({ranges.front().start_byte, ranges.back().end_byte}, span)) return;
    if (layer.reaches(span)) visit(layer);
    auto [first, last] = injectionsNear(layer, span);
    for (std::size_t i = first; i < last; ++i) visitReaching(layer.injections[i], span, visit);
  }

  std::unique_ptr<SyntaxLayer> root_;
  std::shared_ptr<const LanguageProvider> provider_;
};

}  // namespace codeeditor
