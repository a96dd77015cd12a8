#include "platform/codeeditor/case_folded_text.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <climits>
#include <tuple>

#include "platform/codeeditor/code_units.h"

namespace codeeditor {

namespace {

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

}  // namespace

template <typename Char>
CaseFoldedText<Char>::CaseFoldedText(View source, std::size_t pieceUnits) {
  // Three times the units is the most a character's folding takes in UTF-16,
  // which must fit ICU's 32-bit capacity.
  pieceUnits = std::clamp<std::size_t>(pieceUnits, 1, INT32_MAX / 3);
  folded_.reserve(source.size());
  for (std::size_t start = 0; start < source.size() && valid_;) {
    std::size_t end = pieceEnd(source, start, pieceUnits);
    Piece& piece = pieces_.emplace_back();
    piece.sourceStart = start;
    piece.sourceLength = end - start;
    piece.foldedStart = folded_.size();
    foldPiece(source.substr(start, end - start), piece);
    piece.foldedLength = folded_.size() - piece.foldedStart;
    start = end;
  }
}

template <>
void CaseFoldedText<char>::foldPiece(View piece, Piece& record) {
  icu::StringByteSink<std::string> sink(&folded_);
  UErrorCode error = U_ZERO_ERROR;
  icu::CaseMap::utf8Fold(U_FOLD_CASE_DEFAULT, icu::StringPiece(piece.data(), static_cast<std::int32_t>(piece.size())),
                         sink, &record.edits, error);
  if (U_FAILURE(error)) valid_ = false;
}

template <>
void CaseFoldedText<char16_t>::foldPiece(View piece, Piece& record) {
  std::size_t start = folded_.size();
  auto fold = [&](std::int32_t capacity) {
    folded_.resize(start + static_cast<std::size_t>(capacity));
    UErrorCode error = U_ZERO_ERROR;
    std::int32_t length = icu::CaseMap::fold(U_FOLD_CASE_DEFAULT, piece.data(), static_cast<std::int32_t>(piece.size()),
                                             folded_.data() + start, capacity, &record.edits, error);
    return std::pair{length, error};
  };
  auto [length, error] = fold(static_cast<std::int32_t>(piece.size() * 3));
  if (error == U_BUFFER_OVERFLOW_ERROR) std::tie(length, error) = fold(length);
  if (U_FAILURE(error)) {
    valid_ = false;
    length = 0;
  }
  folded_.resize(start + static_cast<std::size_t>(length));
}

template <typename Char>
std::optional<std::size_t> CaseFoldedText<Char>::SourceCursor::sourcePosition(std::size_t foldedPosition) {
  const auto& pieces = text_->pieces_;
  if (pieces.empty()) return foldedPosition == 0 ? std::optional<std::size_t>(0) : std::nullopt;
  if (foldedPosition < pieces[piece_].foldedStart) {
    piece_ = 0;
    edits_.reset();
  }
  // The end of one piece is the start of the next.
  while (piece_ + 1 < pieces.size() && foldedPosition >= pieces[piece_ + 1].foldedStart) {
    ++piece_;
    edits_.reset();
  }
  const Piece& piece = pieces[piece_];
  std::size_t inPiece = foldedPosition - piece.foldedStart;
  if (inPiece >= piece.foldedLength) {
    if (inPiece == piece.foldedLength) return piece.sourceStart + piece.sourceLength;
    return std::nullopt;
  }
  if (!edits_) edits_ = piece.edits.getFineIterator();
  UErrorCode error = U_ZERO_ERROR;
  if (!edits_->findDestinationIndex(static_cast<std::int32_t>(inPiece), error) || U_FAILURE(error)) {
    return std::nullopt;
  }
  // A fine-grained change is the folding of one character: only its start
  // stands for a source position.
  auto editStart = static_cast<std::size_t>(edits_->destinationIndex());
  auto sourceStart = piece.sourceStart + static_cast<std::size_t>(edits_->sourceIndex());
  if (edits_->hasChange()) return inPiece == editStart ? std::optional(sourceStart) : std::nullopt;
  return sourceStart + (inPiece - editStart);
}

template class CaseFoldedText<char>;
template class CaseFoldedText<char16_t>;

}  // namespace codeeditor
