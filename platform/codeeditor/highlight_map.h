#pragma once

#include <cstdint>
#include <vector>

#include "platform/codeeditor/chunk_tree.h"
#include "platform/codeeditor/text_offsets.h"

namespace codeeditor {

// A stretch of bytes drawn in one style.
struct HighlightSegment {
  static constexpr std::uint16_t kUnstyled = 0xFFFF;
  std::uint32_t bytes = 0;
  std::uint16_t style = kUnstyled;
  bool operator==(const HighlightSegment&) const = default;
};

// The style of every byte of a text, as segments tiling it in order, kept in
// a balanced tree so that an edit or a repaint touches only its own stretch.
class HighlightMap {
 public:
  HighlightMap() = default;
  explicit HighlightMap(std::vector<HighlightSegment> segments);

  std::uint32_t byteLength() const { return chunks_.summary().bytes; }

  // Replaces bytes [from, to) by `segments` (which may tile a different
  // length). Adjacent segments of one style are joined; empty ones dropped.
  void replace(ByteOffset from, ByteOffset to, const std::vector<HighlightSegment>& segments);

  // Visits the segments that overlap [from, to), in order, with each one's first byte.
  template <typename Visit>
  void forEachSegment(ByteOffset from, ByteOffset to, Visit visit) const {
    if (from >= to) return;
    auto [index, before] = chunks_.find([&](const Summary& s) { return s.bytes > from.value; });
    std::uint32_t start = before.bytes;
    chunks_.forEachFrom(index, [&](const Chunk& chunk) {
      for (const auto& segment : chunk.segments) {
        if (start >= to.value) return false;
        if (start + segment.bytes > from.value) visit(ByteOffset{start}, segment);
        start += segment.bytes;
      }
      return start < to.value;
    });
  }

 private:
  static constexpr std::size_t kMaxSegmentsPerChunk = 64;
  struct Summary {
    std::uint32_t bytes = 0;
    Summary operator+(const Summary& other) const { return {bytes + other.bytes}; }
  };
  struct Chunk {
    std::vector<HighlightSegment> segments;
    Summary summary() const;
  };
  static std::vector<Chunk> pack(const std::vector<HighlightSegment>& segments);

  ChunkTree<Chunk> chunks_;
};

}  // namespace codeeditor
