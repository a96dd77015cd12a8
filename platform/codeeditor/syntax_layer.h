#pragma once

#include <tree_sitter/api.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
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
// stretch the edit replaced is parsed again by the next reparse.
void moveLayer(SyntaxLayer& layer, const TSInputEdit& edit);

}  // namespace codeeditor
