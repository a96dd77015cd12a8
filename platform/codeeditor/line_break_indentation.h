#pragma once

#include <cstdint>
#include <string>

#include "platform/codeeditor/indent_strategy.h"
#include "platform/codeeditor/syntax_layers.h"
#include "platform/codeeditor/text_offsets.h"
#include "platform/codeeditor/text_storage.h"

namespace codeeditor {

struct LineBreakInsertion {
  std::string text;
  std::uint32_t caret = 0;  // UTF-16 units into `text` where the insertion point goes
};

// What the return key puts in place of bytes [from, to): a line break and the
// new line's indentation, which is the leading white space of the line `from`
// is on, one level more when `from` is inside an indentation scope of its
// language that opened on that line. When that scope's closing token follows
// `to` at once, the token goes on a line of its own at the line's indentation.
// `language` is the innermost layer holding `from`, with a tree in step with
// the text there; null: no scope, the line's indentation alone.
LineBreakInsertion lineBreakInsertion(const TextStorage& text, const SyntaxLayer* language, ByteOffset from,
                                      ByteOffset to, const IndentStrategy& strategy);
// The same with the innermost of `layers` holding `from`.
LineBreakInsertion lineBreakInsertion(const TextStorage& text, const SyntaxLayers& layers, ByteOffset from,
                                      ByteOffset to, const IndentStrategy& strategy);

}  // namespace codeeditor
