#pragma once

#include <tree_sitter/api.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/codeeditor/chunk_tree.h"
#include "platform/codeeditor/text_offsets.h"
#include "platform/codeeditor/text_source.h"

namespace codeeditor {

// What a stretch of text holds, in every unit the editor counts.
struct TextSummary {
  std::uint32_t bytes = 0;
  std::uint32_t utf16 = 0;
  std::uint32_t newlines = 0;
  TextSummary operator+(const TextSummary& other) const {
    return {bytes + other.bytes, utf16 + other.utf16, newlines + other.newlines};
  }
};

// The UTF-16 code units of `utf8` (a lead byte of four bytes counts two; any
// other byte that is not a continuation byte counts one) and its line breaks.
TextSummary summarize(std::string_view utf8);

// A mutable UTF-8 text stored as a rope of chunks of at most kMaxChunk bytes,
// each starting on a character boundary. An edit copies only the chunks it
// touches. Offsets past the end are clamped to it.
class TextStorage final : public TextSource {
 public:
  static constexpr std::uint32_t kMaxChunk = 2048;

  explicit TextStorage(std::string_view text = {});

  TextSummary summary() const { return chunks_.summary(); }
  std::uint32_t byteLength() const override { return summary().bytes; }
  Utf16Offset length() const { return {summary().utf16}; }

  // The byte where the character holding `offset` starts (an offset inside a
  // surrogate pair belongs to its character).
  ByteOffset byteOffset(Utf16Offset offset) const;
  Utf16Offset utf16Offset(ByteOffset offset) const;
  // Row and byte column, as the parser counts positions.
  TSPoint point(ByteOffset offset) const;

  // Replaces bytes [from, to) by `text`; both ends must be character boundaries.
  void replace(ByteOffset from, ByteOffset to, std::string_view text);

  std::string substring(ByteOffset from, ByteOffset to) const;
  std::string string() const { return substring({0}, {byteLength()}); }
  std::string_view bytes(std::uint32_t start, std::uint32_t end, std::string& buffer) const override;
  TSInput input() const override;

  // Visits the chunks from the one holding `from` on, with each chunk's first
  // byte offset, while `visit(ByteOffset start, std::string_view chunk)` returns true.
  template <typename Visit>
  void forEachChunk(ByteOffset from, Visit visit) const {
    auto [index, before] = chunkHolding(from);
    std::uint32_t start = before.bytes;
    chunks_.forEachFrom(index, [&](const Chunk& chunk) {
      bool more = visit(ByteOffset{start}, std::string_view(chunk.text));
      start += static_cast<std::uint32_t>(chunk.text.size());
      return more;
    });
  }

 private:
  struct Chunk {
    std::string text;
    TextSummary summary() const { return summarize(text); }
  };

  // The chunk holding byte `offset` (the last one for the end), and what comes before it.
  std::pair<std::size_t, TextSummary> chunkHolding(ByteOffset offset) const;
  // The byte where line `row` starts.
  std::uint32_t lineStart(std::uint32_t row) const;
  static std::vector<Chunk> cut(std::string_view text);
  static const char* read(void* payload, std::uint32_t byte, TSPoint, std::uint32_t* length);

  ChunkTree<Chunk> chunks_;
};

}  // namespace codeeditor
