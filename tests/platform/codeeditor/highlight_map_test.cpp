/*
 * Checks HighlightMap against a plain vector holding one style per byte. A random run of
 * replacements must keep the map's length and its expanded per-byte styles equal to that model. A
 * second test checks that visiting a stretch yields only the segments overlapping it, each with
 * its start.
 */
#include "platform/codeeditor/highlight_map.h"

#include <gtest/gtest.h>

#include <random>

namespace codeeditor {
namespace {

// Expands the map back into one style per byte, checking on the way that segments come in order
// with no gap and that none is empty.
std::vector<std::uint16_t> perByte(const HighlightMap& map) {
  std::vector<std::uint16_t> out;
  map.forEachSegment({0}, {map.byteLength()}, [&](ByteOffset start, const HighlightSegment& segment) {
    EXPECT_EQ(start.value, out.size());
    EXPECT_GT(segment.bytes, 0u);
    out.insert(out.end(), segment.bytes, segment.style);
  });
  return out;
}

TEST(HighlightMap, ReplacementsMatchAStyleForEveryByte) {
  std::mt19937 random(3);
  std::vector<std::uint16_t> model(500, HighlightSegment::kUnstyled);
  HighlightMap map({{500, HighlightSegment::kUnstyled}});
  for (int step = 0; step < 2000; ++step) {
    auto from = static_cast<std::uint32_t>(random() % (model.size() + 1));
    auto to = std::min<std::uint32_t>(static_cast<std::uint32_t>(model.size()), from + random() % 30);
    std::vector<HighlightSegment> segments;
    std::vector<std::uint16_t> bytes;
    for (std::uint32_t i = 0, n = random() % 4; i < n; ++i) {
      // A length of 0 can be drawn here, so replace must accept empty segments, while perByte
      // checks that none is kept.
      HighlightSegment segment{static_cast<std::uint32_t>(random() % 6), static_cast<std::uint16_t>(random() % 3)};
      segments.push_back(segment);
      bytes.insert(bytes.end(), segment.bytes, segment.style);
    }
    model.erase(model.begin() + from, model.begin() + to);
    model.insert(model.begin() + from, bytes.begin(), bytes.end());
    map.replace({from}, {to}, segments);
    ASSERT_EQ(map.byteLength(), model.size()) << step;
    if (step % 100 == 0) {
      ASSERT_EQ(perByte(map), model) << step;
    }
  }
  EXPECT_EQ(perByte(map), model);
}

TEST(HighlightMap, VisitsOnlyTheSegmentsOfAStretch) {
  // Segments cover 0..3, 3..5, 5..9 and 9..10; the stretch 4..6 overlaps the second and third, so
  // their starts 3 and 5 are visited.
  HighlightMap map({{3, 0}, {2, 1}, {4, 0}, {1, 2}});
  std::vector<std::uint32_t> starts;
  map.forEachSegment({4}, {6}, [&](ByteOffset start, const HighlightSegment&) { starts.push_back(start.value); });
  EXPECT_EQ(starts, (std::vector<std::uint32_t>{3, 5}));
}

}  // namespace
}  // namespace codeeditor
