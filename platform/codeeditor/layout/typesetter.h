#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "platform/codeeditor/layout/grapheme_breaks.h"
#include "platform/codeeditor/layout/typeset_metrics.h"

namespace codeeditor {

// A part of a line that is drawn on one row; offsets are line-local.
struct LineFragment {
  std::uint32_t byteStart = 0;
  std::uint32_t byteLength = 0;
  std::uint32_t utf16Start = 0;
  std::uint32_t utf16Length = 0;
  double width = 0;  // points, without the white space that hangs past the available width
};

struct TypesetSize {
  std::uint32_t fragmentCount = 0;
  double width = 0;  // of the widest fragment
};

// Breaks lines into fragments no wider than the available width. A fragment
// ends after white space where the next word would overflow; white space
// that overflows hangs at the end of its fragment; a word wider than the
// width breaks between characters, never inside a grapheme cluster; every
// fragment holds at least one cluster, so any width ends. A line of no
// characters is one fragment. One thread at a time.
class Typesetter {
 public:
  static constexpr double kUnlimitedWidth = std::numeric_limits<double>::infinity();

  void setMetrics(TypesetMetrics metrics);
  const TypesetMetrics& metrics() const { return metrics_; }
  // Points; one that is not positive (or not a number) leaves one cluster per fragment.
  void setAvailableWidth(double width);
  double availableWidth() const { return availableWidth_; }

  // `content` is the line's LineContent. With `fragments`, they are appended there.
  TypesetSize typeset(std::string_view line, std::uint8_t content, std::vector<LineFragment>* fragments = nullptr);
  // Points from the start of `fragment` to a line-local UTF-16 location in it
  // (clamped to the fragment).
  double xOffset(std::string_view line, const LineFragment& fragment, std::uint32_t utf16Location) const;

 private:
  template <typename Sink>
  std::uint32_t typesetPrintableAscii(std::string_view line, Sink& sink);
  template <typename Sink>
  std::uint32_t typesetGeneral(std::string_view line, std::uint8_t content, Sink& sink);
  std::int64_t advanceAt(char32_t codePoint, std::int64_t x) const;

  TypesetMetrics metrics_;
  double availableWidth_ = kUnlimitedWidth;
  std::int64_t availableUnits_ = std::numeric_limits<std::int64_t>::max();
  std::int64_t asciiCapacity_ = 1;  // printable ASCII characters a fragment holds; at least 1
  GraphemeBreaks graphemes_;
};

}  // namespace codeeditor
