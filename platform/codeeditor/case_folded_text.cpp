#include "platform/codeeditor/case_folded_text.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/edits.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <climits>
#include <tuple>
#include <type_traits>

#include "platform/codeeditor/code_units.h"

namespace codeeditor {

namespace {

template <typename Char>
bool isAscii(Char unit) {
  return static_cast<std::make_unsigned_t<Char>>(unit) < 0x80;
}

// Where the piece starting at `start` ends: about `pieceUnits` on, moved to
// the nearest start of a character within three units (a cut inside a
// character would fold its halves as two ill-formed ones).
template <typename Char>
std::size_t pieceEnd(std::basic_string_view<Char> text, std::size_t start, std::size_t pieceUnits) {
  std::size_t end = start + std::min(pieceUnits, text.size() - start);
  if (end == text.size() || CodeUnits<Char>::isBoundary(text, end)) return end;
  for (std::size_t back = end - 1; back > start && back + 3 >= end; --back) {
    if (CodeUnits<Char>::isBoundary(text, back)) return back;
  }
  for (std::size_t ahead = end + 1; ahead <= text.size() && ahead <= end + 3; ++ahead) {
    if (CodeUnits<Char>::isBoundary(text, ahead)) return ahead;
  }
  return end;  // ill-formed: no character to keep whole
}

// Folds into `folded` (appending), recording the edits; the folded length, none on failure.
std::optional<std::size_t> icuFold(std::string_view piece, std::string& folded, icu::Edits& edits) {
  icu::StringByteSink<std::string> sink(&folded);
  UErrorCode error = U_ZERO_ERROR;
  std::size_t before = folded.size();
  icu::CaseMap::utf8Fold(U_FOLD_CASE_DEFAULT, icu::StringPiece(piece.data(), static_cast<std::int32_t>(piece.size())),
                         sink, &edits, error);
  if (U_FAILURE(error)) return std::nullopt;
  return folded.size() - before;
}

std::optional<std::size_t> icuFold(std::u16string_view piece, std::u16string& folded, icu::Edits& edits) {
  const std::size_t start = folded.size();
  auto fold = [&](std::int32_t capacity) {
    folded.resize(start + static_cast<std::size_t>(capacity));
    UErrorCode error = U_ZERO_ERROR;
    std::int32_t length = icu::CaseMap::fold(U_FOLD_CASE_DEFAULT, piece.data(), static_cast<std::int32_t>(piece.size()),
                                             folded.data() + start, capacity, &edits, error);
    return std::pair{length, error};
  };
  // A character's folding takes at most three times its units in UTF-16.
  auto [length, error] = fold(static_cast<std::int32_t>(piece.size() * 3));
  if (error == U_BUFFER_OVERFLOW_ERROR) std::tie(length, error) = fold(length);
  folded.resize(U_SUCCESS(error) ? start + static_cast<std::size_t>(length) : start);
  if (U_FAILURE(error)) return std::nullopt;
  return static_cast<std::size_t>(length);
}

}  // namespace

template <typename Char>
CaseFoldedText<Char>::CaseFoldedText(View source, std::size_t pieceUnits) {
  // Three times the units must fit ICU's 32-bit capacity.
  pieceUnits = std::clamp<std::size_t>(pieceUnits, 1, INT32_MAX / 3);
  folded_.reserve(source.size());
  for (std::size_t start = 0; start < source.size() && valid_;) {
    std::size_t end = start;
    if (isAscii(source[start])) {
      // ASCII folds A-Z to a-z and nothing else (Unicode's CaseFolding.txt),
      // keeping every offset: no need to hand it to ICU.
      while (end < source.size() && isAscii(source[end])) ++end;
      std::size_t at = folded_.size();
      folded_.append(source.data() + start, end - start);
      for (auto it = folded_.begin() + static_cast<std::ptrdiff_t>(at); it != folded_.end(); ++it) {
        *it = static_cast<Char>(*it + ((*it >= 'A' && *it <= 'Z') ? 'a' - 'A' : 0));
      }
    } else {
      while (end < source.size() && !isAscii(source[end])) ++end;
      foldBeyondAscii(source.substr(start, end - start), start, pieceUnits);
    }
    start = end;
  }
}

template <typename Char>
void CaseFoldedText<Char>::foldBeyondAscii(View run, std::size_t sourceStart, std::size_t pieceUnits) {
  for (std::size_t start = 0; start < run.size() && valid_;) {
    std::size_t end = pieceEnd(run, start, pieceUnits);
    if (!foldWithIcu(run.substr(start, end - start), sourceStart + start)) valid_ = false;
    start = end;
  }
}

template <typename Char>
std::optional<std::size_t> CaseFoldedText<Char>::foldWithIcu(View piece, std::size_t sourceStart) {
  const std::size_t foldedStart = folded_.size();
  icu::Edits edits;
  auto length = icuFold(piece, folded_, edits);
  if (!length) return std::nullopt;
  // ICU records a fine-grained change for each character it folds.
  const View folded(folded_.data() + foldedStart, *length);
  UErrorCode error = U_ZERO_ERROR;
  for (auto change = edits.getFineChangesIterator(); change.next(error);) {
    auto oldLength = static_cast<std::size_t>(change.oldLength());
    auto newLength = static_cast<std::size_t>(change.newLength());
    auto at = static_cast<std::size_t>(change.destinationIndex());
    bool severalCharacters = false;
    for (std::size_t i = at + 1; i < at + newLength && !severalCharacters; ++i) {
      severalCharacters = CodeUnits<Char>::isBoundary(folded, i);
    }
    if (oldLength == newLength && !severalCharacters) continue;
    irregular_.push_back(
        {foldedStart + at, newLength, sourceStart + static_cast<std::size_t>(change.sourceIndex()), oldLength});
  }
  if (U_FAILURE(error)) return std::nullopt;
  return length;
}

template <typename Char>
std::optional<std::size_t> CaseFoldedText<Char>::SourceCursor::sourcePosition(std::size_t foldedPosition) {
  if (foldedPosition > text_->folded_.size()) return std::nullopt;
  const auto& irregular = text_->irregular_;
  while (before_ < irregular.size() && irregular[before_].foldedStart < foldedPosition) ++before_;
  while (before_ > 0 && irregular[before_ - 1].foldedStart >= foldedPosition) --before_;
  if (before_ == 0) return foldedPosition;
  const Irregular& last = irregular[before_ - 1];
  const std::size_t foldedEnd = last.foldedStart + last.foldedLength;
  if (foldedPosition < foldedEnd) return std::nullopt;
  return foldedPosition - foldedEnd + last.sourceStart + last.sourceLength;
}

template class CaseFoldedText<char>;
template class CaseFoldedText<char16_t>;

}  // namespace codeeditor
