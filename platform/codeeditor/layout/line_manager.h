#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/codeeditor/layout/string_storage.h"
#include "platform/codeeditor/text_offsets.h"

namespace codeeditor {

// What a line holds, as far as typesetting cares.
enum LineContent : std::uint8_t {
  kPrintableAscii = 0,  // nothing but the characters from space to tilde
  kNonAscii = 1 << 0,
  kTabs = 1 << 1,
  kControls = 1 << 2,  // other characters below space, and delete
};

// Where the last layout pass put a line: its fragments and its widest one.
struct LineLayout {
  std::uint32_t fragmentCount = 0;   // 0: not measured since the lines were rebuilt
  std::uint32_t fragmentsAbove = 0;  // fragments of all the lines before it
  float width = 0;                   // points
};

// One line of the text, without its line break.
struct Line {
  ByteOffset byteStart;
  std::uint32_t byteLength = 0;
  Utf16Offset utf16Start;
  std::uint32_t utf16Length = 0;
  std::uint8_t lineBreakLength = 0;  // 0 for the last line, 2 for CRLF, else 1
  std::uint8_t content = kPrintableAscii;
  LineLayout layout;

  Utf16Offset utf16End() const { return {utf16Start.value + utf16Length}; }
};

// The lines of the text and where each was laid out. Lines end at LF, CR or
// CRLF; a text ending in a line break ends with an empty line, and the empty
// text is one empty line.
class LineManager {
 public:
  explicit LineManager(const StringStorage& stringStorage) : stringStorage_(stringStorage) { rebuild(); }

  // Splits the storage's text into lines again; every line is unmeasured.
  void rebuild();

  std::size_t lineCount() const { return lines_.size(); }
  const Line& line(std::size_t index) const { return lines_[index]; }
  LineLayout& layoutOf(std::size_t index) { return lines_[index].layout; }
  std::string_view textOf(const Line& line) const {
    return stringStorage_.text().substr(line.byteStart.value, line.byteLength);
  }
  std::uint32_t utf16Length() const { return utf16Length_; }

  // The line holding a location (a location in a line break belongs to the
  // line it ends); past the end, the last line.
  std::size_t lineIndexContaining(Utf16Offset location) const;
  // The line holding the fragment of this number, counted through the whole
  // text; past the end, the last line. Needs every line measured.
  std::size_t lineIndexOfFragment(std::uint32_t fragment) const;
  // The fragments of every line, a line not yet measured counting as one.
  std::uint64_t totalFragmentCount() const;

 private:
  const StringStorage& stringStorage_;
  std::vector<Line> lines_;
  std::uint32_t utf16Length_ = 0;
};

}  // namespace codeeditor
