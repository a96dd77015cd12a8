#include "platform/codeeditor/case_folded_text.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/edits.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <climits>

#include "platform/codeeditor/utf8_units.h"

namespace codeeditor {

namespace {

bool isAscii(char byte) { return static_cast<unsigned char>(byte) < 0x80; }

// Where the piece starting at `start` ends: about `pieceBytes` on, moved to
// the nearest start of a character within three bytes (a cut inside a
// character would fold its halves as two ill-formed ones).
std::size_t pieceEnd(std::string_view text, std::size_t start, std::size_t pieceBytes) {
  std::size_t end = start + std::min(pieceBytes, text.size() - start);
  if (utf8::isBoundary(text, end)) return end;
  for (std::size_t back = end - 1; back > start && back + 3 >= end; --back) {
    if (utf8::isBoundary(text, back)) return back;
  }
  for (std::size_t ahead = end + 1; ahead <= text.size() && ahead <= end + 3; ++ahead) {
    if (utf8::isBoundary(text, ahead)) return ahead;
  }
  return end;  // ill-formed: no character to keep whole
}

}  // namespace

CaseFoldedText::CaseFoldedText(std::string_view source, std::size_t pieceBytes) {
  pieceBytes = std::clamp<std::size_t>(pieceBytes, 1, INT32_MAX);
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
        *it = static_cast<char>(*it + ((*it >= 'A' && *it <= 'Z') ? 'a' - 'A' : 0));
      }
    } else {
      while (end < source.size() && !isAscii(source[end])) ++end;
      foldBeyondAscii(source.substr(start, end - start), start, pieceBytes);
    }
    start = end;
  }
}

void CaseFoldedText::foldBeyondAscii(std::string_view run, std::size_t sourceStart, std::size_t pieceBytes) {
  for (std::size_t start = 0; start < run.size() && valid_;) {
    std::size_t end = pieceEnd(run, start, pieceBytes);
    valid_ = foldWithIcu(run.substr(start, end - start), sourceStart + start);
    start = end;
  }
}

bool CaseFoldedText::foldWithIcu(std::string_view piece, std::size_t sourceStart) {
  const std::size_t foldedStart = folded_.size();
  icu::Edits edits;
  icu::StringByteSink<std::string> sink(&folded_);
  UErrorCode error = U_ZERO_ERROR;
  icu::CaseMap::utf8Fold(U_FOLD_CASE_DEFAULT, icu::StringPiece(piece.data(), static_cast<std::int32_t>(piece.size())),
                         sink, &edits, error);
  if (U_FAILURE(error)) return false;
  // ICU records a fine-grained change for each character it folds.
  const std::string_view folded = std::string_view(folded_).substr(foldedStart);
  for (auto change = edits.getFineChangesIterator(); change.next(error);) {
    auto oldLength = static_cast<std::size_t>(change.oldLength());
    auto newLength = static_cast<std::size_t>(change.newLength());
    auto at = static_cast<std::size_t>(change.destinationIndex());
    bool severalCharacters = false;
    for (std::size_t i = at + 1; i < at + newLength && !severalCharacters; ++i) {
      severalCharacters = utf8::isBoundary(folded, i);
    }
    if (oldLength == newLength && !severalCharacters) continue;
    irregular_.push_back(
        {foldedStart + at, newLength, sourceStart + static_cast<std::size_t>(change.sourceIndex()), oldLength});
  }
  return U_SUCCESS(error);
}

std::optional<std::size_t> CaseFoldedText::SourceCursor::sourcePosition(std::size_t foldedPosition) {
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

}  // namespace codeeditor
