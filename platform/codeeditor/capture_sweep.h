#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/codeeditor/syntax_layers.h"

namespace codeeditor {

// One capture to paint: its node's bytes, its pattern and its style.
struct PaintedCapture {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  std::uint16_t pattern = 0;
  std::uint16_t style = 0;
};

// The order in which captures are painted, each over the ones before it:
// by start, the longer first, then by pattern. Ties keep the order given.
bool paintsBefore(const PaintedCapture& a, const PaintedCapture& b);

// Paints captures, given in painting order, over the styles of the bytes of
// a span, as if each were painted over the ones before it, but touching each
// byte once: a byte takes the style of the last capture holding it, found as
// the top of a stack of the captures still open. Bytes no capture holds keep
// the style they had. Costs a step per capture and per byte, whatever the
// nesting.
class CaptureSweep {
 public:
  // `styles` holds one style per byte of `span`.
  CaptureSweep(std::span<std::uint16_t> styles, ByteSpan span) : styles_(styles), span_(span), at_(span.start) {}

  // The next capture in painting order.
  void add(const PaintedCapture& capture);
  // Paints what is still open; the sweep takes no captures after this.
  void finish() { paintUpTo(span_.end); }

 private:
  struct Open {
    std::uint32_t end;
    std::uint16_t style;
  };
  // Paints the bytes up to `position` from the open captures.
  void paintUpTo(std::uint32_t position);

  std::span<std::uint16_t> styles_;
  ByteSpan span_;
  std::uint32_t at_;  // the first byte not painted yet
  std::vector<Open> open_;
};

}  // namespace codeeditor
