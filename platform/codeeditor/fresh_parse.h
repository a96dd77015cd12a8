#pragma once

#include <tree_sitter/api.h>

#include <vector>

#include "platform/codeeditor/syntax_layers.h"
#include "platform/codeeditor/text_source.h"

namespace codeeditor {

// The runtime recovers from errors differently in one incremental parse over
// several edits than in a parse from scratch, so trees moved on through an
// error may hold what reopening the text would not show. Once typing pauses,
// such layers are parsed afresh and the difference painted.

// Whether any layer's tree holds an error (or is missing): the cheap check
// that rules out a difference from a fresh parse everywhere else.
bool holdsErrors(const SyntaxLayers& layers);

// The trees of `text` parsed from scratch with the languages of `current`,
// which must be in step with `text`, and the byte spans of `text` whose
// highlighting may differ between the two (widened to every capture a
// changed node may restyle), in no order.
struct FreshParse {
  SyntaxLayers layers;
  std::vector<ByteSpan> differing;
};
FreshParse parseAfresh(const SyntaxLayers& current, const TextSource& text, TSParser* parser);

}  // namespace codeeditor
