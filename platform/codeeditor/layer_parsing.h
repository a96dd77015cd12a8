#pragma once

#include <atomic>

#include <vector>

#include "platform/codeeditor/syntax_layer.h"
#include "platform/codeeditor/text_source.h"

namespace codeeditor {

// What one reparse of a text's layers reads and what it reports.
struct LayerReparse {
  // The stretches of `text` (the new text) the edits since the last parse wrote, in text order, not overlapping.
  const std::vector<ByteSpan>& edited;
  const TextSource& text;
  const LanguageProvider* provider;  // null: no injections
  TSParser* parser;
  // Grows by the spans of `text` whose highlighting may differ from before.
  std::vector<ByteSpan>& changed;
  // Set from another thread when the text has moved on: the root layer's
  // parse then stops, and the reparse ends with every layer as it was.
  const std::atomic<bool>* superseded = nullptr;
  bool stopped = false;
};

// The layer's tree parsed from `text` over its ranges, reusing `oldTree`
// (edited to the new text) when given; null when the parse fails.
TreeOwner parseLayer(const SyntaxLayer& layer, const TextSource& text, TSParser* parser, const TSTree* oldTree,
                     const std::atomic<bool>* superseded = nullptr);

// Parses the layer from scratch and finds and builds its injections, down to
// kMaxInjectionDepth levels below the root.
void buildLayer(SyntaxLayer& layer, const TextSource& text, const LanguageProvider* provider, TSParser* parser,
                int depth);

// Reparses the layer with its edited old tree, then its injections where
// the host changed.
void reparseLayer(SyntaxLayer& layer, LayerReparse& reparse, int depth);

}  // namespace codeeditor
