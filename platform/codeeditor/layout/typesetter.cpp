/*
 * Breaks one line into fragments that fit the available width, measured in font units. typeset
 * counts its way through lines of printable ASCII that have a uniform advance, and walks other
 * lines by code point, with grapheme clusters and tab stops. Both paths feed a sink that keeps the
 * widest fragment and, when given a vector, the fragments themselves. Metrics with advances must
 * be set before a non-empty line is typeset, because the unit width and the ASCII capacity derive
 * from them. xOffset measures back into a fragment the same way.
 */
#include "platform/codeeditor/layout/typesetter.h"

#include <algorithm>
#include <cmath>

#include "platform/codeeditor/layout/line_manager.h"
#include "platform/codeeditor/layout/utf8_decoding.h"

namespace codeeditor {
namespace {

// A candidate fragment in byte offsets and UTF-16 units, with its counted width in font units.
struct Extent {
  std::uint32_t byteStart = 0, byteEnd = 0, utf16Start = 0, utf16Length = 0;
  std::int64_t units = 0;
};

// Keeps the count and the widest fragment, and the fragments when asked to.
struct FragmentSink {
  const TypesetMetrics& metrics;
  std::vector<LineFragment>* fragments;
  std::int64_t widestUnits = 0;

  void operator()(const Extent& extent) {
    // The widest fragment is tracked even with no vector, so typeset can report a width when
    // fragments is null.
    widestUnits = std::max(widestUnits, extent.units);
    if (fragments) {
      fragments->push_back({extent.byteStart, extent.byteEnd - extent.byteStart, extent.utf16Start, extent.utf16Length,
                            metrics.points(extent.units)});
    }
  }
};

}  // namespace

void Typesetter::setMetrics(TypesetMetrics metrics) {
  metrics_ = std::move(metrics);
  // Both the unit width and the ASCII capacity depend on the scale and the advances, so they are
  // derived again.
  setAvailableWidth(availableWidth_);
}

void Typesetter::setAvailableWidth(double width) {
  availableWidth_ = width;
  // A width that is NaN or not positive, or a zero scale, leaves no room; each fragment then still
  // takes one character.
  if (std::isnan(width) || width <= 0 || metrics_.pointsPerUnit <= 0) {
    availableUnits_ = 0;
  } else {
    double units = std::floor(width / metrics_.pointsPerUnit);
    // Saturates rather than overflow the int64 conversion when the width is huge.
    availableUnits_ = units >= 9e18 ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(units);
  }
  std::int64_t advance = metrics_.advances ? metrics_.advances->uniformAsciiAdvance() : 0;
  // Always at least one character per fragment, so the ASCII loop advances. For example, 300 units
  // at 60 per character give 5.
  asciiCapacity_ = advance > 0 ? std::max<std::int64_t>(availableUnits_ / advance, 1) : 1;
}

TypesetSize Typesetter::typeset(std::string_view line, std::uint8_t content, std::vector<LineFragment>* fragments) {
  FragmentSink sink{metrics_, fragments};
  std::uint32_t count = 0;
  // An empty line is still one fragment of zero width.
  if (line.empty()) {
    sink(Extent{});
    count = 1;
  } else if (content == kPrintableAscii && metrics_.advances->uniformAsciiAdvance() > 0) {
    count = typesetPrintableAscii(line, sink);
  } else {
    count = typesetGeneral(line, content, sink);
  }
  return {count, metrics_.points(sink.widestUnits)};
}

// Every character is one cluster of one code unit and the same advance, so
// fragments follow from counting; only the white space near each break is read.
template <typename Sink>
std::uint32_t Typesetter::typesetPrintableAscii(std::string_view line, Sink& sink) {
  const std::int64_t advance = metrics_.advances->uniformAsciiAdvance();
  const auto size = static_cast<std::uint32_t>(line.size());
  const std::int64_t capacity = asciiCapacity_;
  std::uint32_t count = 0;
  std::uint32_t start = 0;
  while (true) {
    ++count;
    if (size - start <= capacity) {
      sink(Extent{start, size, start, size - start, (size - start) * advance});
      return count;
    }
    auto overflow = static_cast<std::uint32_t>(start + capacity);
    std::uint32_t end = overflow;
    // If the overflow position is a space, the run of spaces hangs at the fragment's end.
    // Otherwise the break backs up to just after the last space, or cuts mid-word when the
    // fragment has no space.
    if (line[overflow] == ' ') {
      while (end < size && line[end] == ' ') ++end;
    } else {
      std::uint32_t space = overflow;
      while (space > start && line[space - 1] != ' ') --space;
      if (space > start) end = space;
    }
    // The width counts only up to the overflow, so hanging spaces add nothing. For example, 'ab
    // cd' with capacity 2 overflows onto a space, end runs to 4, and the fragment 'ab  ' is two
    // characters wide; 'cd' follows.
    sink(Extent{start, end, start, end - start, (std::min(end, overflow) - start) * advance});
    // A line ending in spaces can be used up here.
    if (end == size) return count;
    start = end;
  }
}

std::int64_t Typesetter::advanceAt(char32_t codePoint, std::int64_t x) const {
  // A tab reaches the next stop from x. For example, stop 120 and x 50 give 70.
  if (codePoint == '\t') return metrics_.tabStopUnits - x % metrics_.tabStopUnits;
  return metrics_.advances->advance(codePoint);
}

template <typename Sink>
std::uint32_t Typesetter::typesetGeneral(std::string_view line, std::uint8_t content, Sink& sink) {
  using Entry = CharacterAdvances::Entry;
  const CharacterAdvances& advances = *metrics_.advances;
  // Grapheme clusters matter only when the line has non-ASCII bytes; otherwise every offset is a
  // boundary.
  const bool clusters = (content & kNonAscii) != 0;
  if (clusters) graphemes_.setText(line);
  const auto size = static_cast<std::uint32_t>(line.size());
  const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
  const std::int64_t available = availableUnits_;
  const std::int64_t tabStop = metrics_.tabStopUnits;
  const Entry* table = advances.table();
  // Printable ASCII other than space: one advance, no break opportunity, no
  // cluster joining. Most characters even of lines that hold others.
  const std::int64_t wordAdvance = advances.uniformAsciiAdvance();
  // Taken as the entry of the last character of a fast run.
  const Entry wordEntry = table['a'];

  // Code points below the table size are looked up directly; others go through entry().
  auto entryOf = [&](char32_t c) { return c < CharacterAdvances::kTableSize ? table[c] : advances.entry(c); };
  auto next = [&](std::size_t& index) -> char32_t {
    if (bytes[index] < 0x80) return bytes[index++];
    return nextCodePoint(line, index);
  };
  // The end of the line gives entry 0.
  auto entryAt = [&](std::size_t index) -> Entry { return index < size ? entryOf(next(index)) : 0; };
  auto advanceOf = [&](char32_t c, Entry entry, std::int64_t x) -> std::int64_t {
    return c == '\t' ? tabStop - x % tabStop : CharacterAdvances::advanceOf(entry);
  };
  // ASCII-only lines have a boundary between every two characters; others
  // ask the break iterator only where a cluster could continue.
  auto isBoundary = [&](std::uint32_t offset, Entry before, Entry after) {
    // The cheap tests come first: no clusters, or entries that alone prove a boundary. Only then
    // is the break iterator asked.
    return !clusters || CharacterAdvances::certainBoundaryBetween(before, after) || graphemes_.isBoundary(offset);
  };
  // Walks [from, to) as the start of a fragment: its width and UTF-16 length.
  auto measure = [&](std::uint32_t from, std::uint32_t to, std::uint32_t utf16From) {
    Extent extent{from, to, utf16From, 0, 0};
    for (std::size_t index = from; index < to;) {
      char32_t c = next(index);
      extent.units += advanceOf(c, entryOf(c), extent.units);
      extent.utf16Length += utf16Length(c);
    }
    return extent;
  };

  // A fragment that ends on a cluster boundary takes the white space after
  // it, which hangs there uncounted, as after any word.
  auto hangWhiteSpace = [&](Extent& fragment) {
    std::size_t end = fragment.byteEnd;
    std::uint32_t units = 0;
    Entry last = 0;
    while (end < size) {
      std::size_t after = end;
      char32_t c = next(after);
      Entry entry = entryOf(c);
      if (!CharacterAdvances::isBreakableWhiteSpace(entry)) break;
      last = entry;
      units += utf16Length(c);
      end = after;
    }
    // White space that a combining mark joins to what follows stays with it.
    if (end == fragment.byteEnd || !isBoundary(static_cast<std::uint32_t>(end), last, entryAt(end))) return;
    fragment.byteEnd = static_cast<std::uint32_t>(end);
    fragment.utf16Length += units;
  };

  std::uint32_t count = 0;
  std::uint32_t start = 0;
  std::uint32_t utf16Start = 0;
  // Each pass builds one fragment from start and remembers the last break opportunity after
  // breakable white space.
  while (start < size) {
    ++count;
    std::int64_t x = 0;
    std::uint32_t utf16 = 0;
    Entry previous = 0;
    // The fragment up to the last break opportunity; none while breakEnd is 0.
    std::uint32_t breakEnd = 0, breakUtf16 = 0;
    std::int64_t breakUnits = 0;
    Entry breakBefore = 0;
    Extent fragment;
    bool broke = false;
    std::size_t index = start;
    while (index < size) {
      if (wordAdvance > 0) {
        std::size_t run = index;
        // Fast path: printable ASCII other than space adds the uniform advance while it fits, with
        // no break or cluster checks.
        while (run < size && static_cast<unsigned>(bytes[run] - 0x21) < 0x5E && x + wordAdvance <= available) {
          x += wordAdvance;
          ++run;
        }
        if (run != index) {
          utf16 += static_cast<std::uint32_t>(run - index);
          previous = wordEntry;
          index = run;
          if (index == size) break;
        }
      }
      auto position = static_cast<std::uint32_t>(index);
      char32_t c = next(index);
      Entry entry = entryOf(c);
      std::int64_t advance = advanceOf(c, entry, x);
      // A character breaks the fragment only if it has width and is not the fragment's first, so
      // every fragment holds at least one character.
      if (x + advance > available && advance > 0 && position > start) {
        // Overflowing white space hangs together with the rest of its run. The break goes after
        // that run, moved back to a cluster boundary when a combining mark joins it to what
        // follows.
        if (CharacterAdvances::isBreakableWhiteSpace(entry)) {
          // It hangs, with the white space after it.
          std::size_t end = index;
          Entry last = entry;
          while (end < size) {
            std::size_t after = end;
            Entry following = entryOf(next(after));
            if (!CharacterAdvances::isBreakableWhiteSpace(following)) break;
            last = following;
            end = after;
          }
          auto breakAt = static_cast<std::uint32_t>(end);
          if (!isBoundary(breakAt, last, entryAt(breakAt))) {
            breakAt = graphemes_.preceding(breakAt);
            // When no boundary lies after start, the next boundary is taken so the fragment is
            // never empty.
            if (breakAt <= start) breakAt = graphemes_.following(start);
          }
          fragment = measure(start, breakAt, utf16Start);
          // White space that hangs is not counted; a first cluster wider than the width is.
          if (breakAt >= position && breakAt <= end) fragment.units = x;
        } else if (breakEnd > start && isBoundary(breakEnd, breakBefore, entryAt(breakEnd))) {
          fragment = {start, breakEnd, utf16Start, breakUtf16, breakUnits};
        } else if (isBoundary(position, previous, entry)) {
          fragment = {start, position, utf16Start, utf16, x};
        } else {
          std::uint32_t breakAt = graphemes_.preceding(position);
          if (breakAt <= start) breakAt = graphemes_.following(start);
          fragment = measure(start, breakAt, utf16Start);
          hangWhiteSpace(fragment);
        }
        broke = true;
        break;
      }
      x += advance;
      utf16 += utf16Length(c);
      previous = entry;
      // Records a break opportunity after each breakable white space, with a width that includes
      // it.
      if (CharacterAdvances::isBreakableWhiteSpace(entry)) {
        breakEnd = static_cast<std::uint32_t>(index);
        breakUtf16 = utf16;
        breakUnits = x;
        breakBefore = entry;
      }
    }
    // The walk reached the line's end, so the rest of the line is the last fragment.
    if (!broke) fragment = {start, size, utf16Start, utf16, x};
    sink(fragment);
    // The next fragment starts where this one ended, both in bytes and in UTF-16.
    start = fragment.byteEnd;
    utf16Start += fragment.utf16Length;
  }
  return count;
}

// Adds advances from the fragment's start until it reaches the character holding utf16Location.
// The result is that character's left edge, so a location inside a surrogate pair gives the pair's
// left edge. Tabs use x relative to the fragment's start, as measure does, and the end is clamped
// to the line's size.
double Typesetter::xOffset(std::string_view line, const LineFragment& fragment, std::uint32_t utf16Location) const {
  std::int64_t x = 0;
  std::uint32_t utf16 = fragment.utf16Start;
  std::size_t index = fragment.byteStart;
  const std::size_t end = std::min<std::size_t>(fragment.byteStart + fragment.byteLength, line.size());
  while (index < end) {
    char32_t c = nextCodePoint(line, index);
    utf16 += utf16Length(c);
    if (utf16 > utf16Location) break;
    x += advanceAt(c, x);
  }
  return metrics_.points(x);
}

}  // namespace codeeditor
