#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace codeeditor {

// A UTF-8 text folded with full Unicode case folding (ICU's default folding,
// so "Straße" and "STRASSE" both become "strasse"), with the way back from a
// folded position to the source. Ill-formed bytes are kept as they are, as
// ICU keeps them.
class CaseFoldedText {
 public:
  explicit CaseFoldedText(std::string_view source);

  std::string_view folded() const { return folded_; }

  // Maps positions of the folded text to the source. The cursor only moves
  // forward: a lookup at or after the furthest one so far steps over the
  // irregular characters in between, one behind it is a binary search that
  // leaves the cursor where it is. So any order of lookups costs one pass
  // over the text plus a logarithm each, however far they jump back.
  class SourceCursor {
   public:
    explicit SourceCursor(const CaseFoldedText& text) : text_(&text) {}
    // The source position that `foldedPosition` stands for when it lies
    // between the foldings of two characters; none when it lies inside the
    // folding of one (after the first "s" of a folded "ß") or past the end.
    std::optional<std::size_t> sourcePosition(std::size_t foldedPosition);
    // Irregular characters looked at so far, stepped over or probed: the work the lookups took.
    std::size_t visits() const { return visits_; }

   private:
    const CaseFoldedText* text_;
    std::size_t before_ = 0;  // irregular characters whose folding starts before the furthest position
    std::size_t visits_ = 0;
  };

 private:
  // A character whose folding differs from it in length or is more than one
  // character: the places where the offset between the texts changes, or
  // where a folded position stands for no source position. Between two of
  // them the offset stays.
  // Its start in the source needs no place: the offset before it gives it.
  struct Irregular {
    std::size_t foldedStart = 0;
    std::size_t foldedEnd = 0;
    std::size_t sourceEnd = 0;
  };

  std::string folded_;
  std::vector<Irregular> irregular_;
};

}  // namespace codeeditor
