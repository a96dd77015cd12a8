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

  // Maps positions of the folded text to the source; each lookup starts from
  // the last, so nearby positions in about ascending order are cheap.
  class SourceCursor {
   public:
    explicit SourceCursor(const CaseFoldedText& text) : text_(&text) {}
    // The source position that `foldedPosition` stands for when it lies
    // between the foldings of two characters; none when it lies inside the
    // folding of one (after the first "s" of a folded "ß") or past the end.
    std::optional<std::size_t> sourcePosition(std::size_t foldedPosition);

   private:
    const CaseFoldedText* text_;
    std::size_t before_ = 0;  // irregular characters whose folding starts before the last position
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
