#pragma once

#include <tree_sitter/api.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/codeeditor/byte_span.h"
#include "platform/codeeditor/tree_sitter_language.h"
#include "platform/codeeditor/tree_sitter_owners.h"

namespace codeeditor {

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
  // Set while edits only before the layer's text have moved its ranges: where
  // the tree still puts that text's start. The tree catches up in one shift
  // when it is read (settleLayer), so a key does not edit every tree after it.
  std::optional<TSRange> treeStartedAt;
  // Whether the injections' first starts and last ends both rise in their
  // order, so that those reaching a span are found by bisection. Edits move
  // every position monotonically, which keeps it true.
  bool injectionsInOrder = false;

  // Whether the layer's text reaches into or touches `span`.
  bool reaches(ByteSpan span) const {
    return includedRanges.empty() || std::any_of(includedRanges.begin(), includedRanges.end(),
                                                 [&](const TSRange& range) { return touches(spanOf(range), span); });
  }
};

// Shallow copies of the layer's trees and its injections': the copy can be
// edited without touching the layer.
SyntaxLayer copyLayer(const SyntaxLayer& layer);
// Moves a layer's tree and ranges, and its injections', with the text; a
// stretch the edit replaced is parsed again by the next reparse. A tree whose
// text lies wholly after the edit is moved only when it is settled.
void moveLayer(SyntaxLayer& layer, const TSInputEdit& edit);
// Brings the layer's tree (not its injections') to where its ranges are.
void settleLayer(SyntaxLayer& layer);
// Sets `injectionsInOrder` after the injections were found again.
void noteInjectionOrder(SyntaxLayer& layer);
// The injections that may reach `span`, as the indices [first, last) of
// `layer.injections`: every one of the others does not.
std::pair<std::size_t, std::size_t> injectionsNear(const SyntaxLayer& layer, ByteSpan span);

}  // namespace codeeditor
