#pragma once

#include <optional>
#include <vector>

#include "platform/codeeditor/syntax_layer.h"
#include "platform/codeeditor/text_source.h"

namespace codeeditor {

// The injections `host`'s tree asks for, without trees, in painting order,
// each with its ranges in text order; with `within`, only those of matches
// reaching into it.
std::vector<SyntaxLayer> findInjections(const SyntaxLayer& host, const TextSource& text,
                                        const LanguageProvider& provider, std::optional<ByteSpan> within = {});

// Whether a pattern of `query` joins its matches into one layer, which a
// change anywhere in the host can alter.
bool hasCombinedInjections(const TreeSitterQuery& query);

}  // namespace codeeditor
