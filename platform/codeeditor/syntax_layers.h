#pragma once

#include <tree_sitter/api.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/codeeditor/query_predicates.h"
#include "platform/codeeditor/text_source.h"
#include "platform/codeeditor/tree_sitter_language.h"
#include "platform/codeeditor/tree_sitter_owners.h"

namespace codeeditor {

// A stretch of bytes, [start, end).
struct ByteSpan {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  bool operator==(const ByteSpan&) const = default;
};

// One parsed language over the text: the whole text for the root layer, the
// ranges an injection query gave for an injected one, which in turn may hold
// injections of its own. Injections are kept in the order they are painted.
struct SyntaxLayer {
  std::shared_ptr<const TreeSitterLanguage> language;
  std::vector<TSRange> includedRanges;  // empty: the whole text
  TreeOwner tree;                       // null when the parse failed
  // What identifies an injection from one parse to the next.
  std::uint32_t pattern = 0;
  std::string languageName;
  bool combined = false;
  std::vector<SyntaxLayer> injections;

  // Whether the layer's text reaches into or touches `span`.
  bool reaches(ByteSpan span) const {
    if (includedRanges.empty()) return true;
    return std::any_of(includedRanges.begin(), includedRanges.end(), [&](const TSRange& range) {
      return range.start_byte <= span.end && span.start <= range.end_byte;
    });
  }
};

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
  void edit(const TSInputEdit& edit);
  // Reparses every tree with its edited old one and looks for injections
  // where the host trees changed; `edited` holds the stretches of `text` (the
  // new text) that the edits since the last parse wrote, in text order, not
  // overlapping. Returns the byte spans of `text` whose highlighting may
  // differ from before, in no order.
  std::vector<ByteSpan> reparse(const std::vector<ByteSpan>& edited, const TextSource& text, TSParser* parser);
  // Both, for one edit.
  std::vector<ByteSpan> applyEdit(const TSInputEdit& edit, const TextSource& text, TSParser* parser);

  // Null for plain text.
  const SyntaxLayer* root() const { return root_.get(); }
  const std::shared_ptr<const LanguageProvider>& provider() const { return provider_; }

  // Visits every layer in painting order: a host before its injections.
  template <typename Visit>
  void forEachLayer(Visit visit) const {
    if (root_) visitLayer(*root_, visit);
  }

 private:
  template <typename Visit>
  static void visitLayer(const SyntaxLayer& layer, Visit& visit) {
    visit(layer);
    for (const auto& injection : layer.injections) visitLayer(injection, visit);
  }

  std::unique_ptr<SyntaxLayer> root_;
  std::shared_ptr<const LanguageProvider> provider_;
};

}  // namespace codeeditor
