#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace codeeditor {

// A UTF-8 text folded with full Unicode case folding (ICU's default folding,
// so "Straße" and "STRASSE" both become "strasse"), with the way back from a
// folded position to the source.
class CaseFoldedText {
 public:
  static constexpr std::size_t kDefaultPieceBytes = std::size_t{1} << 24;

  // Folds `source`. ICU counts in 32-bit lengths, so a long stretch beyond
  // ASCII is handed to it in pieces of about `pieceBytes`, cut between
  // characters; folding goes character by character, so the pieces fold as
  // the whole text would. A piece ICU fails to fold (out of memory) leaves
  // the text not `valid`.
  explicit CaseFoldedText(std::string_view source, std::size_t pieceBytes = kDefaultPieceBytes);

  bool valid() const { return valid_; }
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
  struct Irregular {
    std::size_t foldedStart = 0;
    std::size_t foldedLength = 0;
    std::size_t sourceStart = 0;
    std::size_t sourceLength = 0;
  };

  void foldBeyondAscii(std::string_view run, std::size_t sourceStart, std::size_t pieceBytes);
  bool foldWithIcu(std::string_view piece, std::size_t sourceStart);

  std::string folded_;
  std::vector<Irregular> irregular_;
  bool valid_ = true;
};

}  // namespace codeeditor
