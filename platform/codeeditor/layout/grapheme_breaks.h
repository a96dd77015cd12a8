#pragma once

#include <unicode/brkiter.h>
#include <unicode/localpointer.h>
#include <unicode/utext.h>

#include <cstdint>
#include <memory>
#include <string_view>

namespace codeeditor {

// Grapheme-cluster boundaries of one line of UTF-8 text, by ICU's character
// break iterator; offsets are bytes into that line. The iterator is made on
// first use and given the line on its first query. When ICU cannot make one,
// every code point boundary counts as a boundary. One thread at a time.
class GraphemeBreaks {
 public:
  // The text must outlive the queries that follow.
  void setText(std::string_view line);
  bool isBoundary(std::uint32_t offset);
  // The boundary before `offset` (0 at most), and the one after it (the end at most).
  std::uint32_t preceding(std::uint32_t offset);
  std::uint32_t following(std::uint32_t offset);

 private:
  bool ready();
  void giveLineToIterator();

  std::unique_ptr<icu::BreakIterator> iterator_;
  icu::LocalUTextPointer text_;
  bool failed_ = false;
  bool lineGiven_ = false;
  std::string_view line_;
};

}  // namespace codeeditor
