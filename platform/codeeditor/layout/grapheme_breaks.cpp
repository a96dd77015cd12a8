/*
 * Answers grapheme-boundary queries over one UTF-8 line with an ICU character break iterator that
 * is made lazily and given the line on the first query after setText. If creating the iterator or
 * giving it the text fails, failed_ stays set. Every query then falls back to stepping over UTF-8
 * trail bytes, so code point boundaries take the place of cluster boundaries.
 */
#include "platform/codeeditor/layout/grapheme_breaks.h"

#include <unicode/utf8.h>

namespace codeeditor {

bool GraphemeBreaks::ready() {
  // Creation is attempted once; after a failure it is not retried.
  if (iterator_ || failed_) return !failed_;
  UErrorCode status = U_ZERO_ERROR;
  iterator_.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
  if (U_FAILURE(status) || !iterator_) {
    iterator_.reset();
    failed_ = true;
  }
  return !failed_;
}

void GraphemeBreaks::setText(std::string_view line) {
  line_ = line;
  lineGiven_ = false;
}

void GraphemeBreaks::giveLineToIterator() {
  if (lineGiven_ || !ready()) return;
  lineGiven_ = true;
  std::string_view line = line_;
  UErrorCode status = U_ZERO_ERROR;
  UText* reopened = utext_openUTF8(text_.getAlias(), line.data(), static_cast<std::int64_t>(line.size()), &status);
  // utext_openUTF8 resets the UText already held, if there is one, so only the first opened one is
  // adopted.
  if (!text_.isValid()) text_.adoptInstead(reopened);
  if (U_SUCCESS(status)) iterator_->setText(text_.getAlias(), status);
  if (U_FAILURE(status)) {
    iterator_.reset();
    failed_ = true;
  }
}

bool GraphemeBreaks::isBoundary(std::uint32_t offset) {
  // The start and the end always count as boundaries, without giving the line to the iterator.
  if (offset == 0 || offset >= line_.size()) return true;
  giveLineToIterator();
  if (failed_) return !U8_IS_TRAIL(static_cast<unsigned char>(line_[offset]));
  return iterator_->isBoundary(static_cast<std::int32_t>(offset)) != 0;
}

std::uint32_t GraphemeBreaks::preceding(std::uint32_t offset) {
  if (offset == 0) return 0;
  giveLineToIterator();
  if (failed_) {
    // Steps back to a lead byte: from offset 5, after a 3-byte character at 2, it stops at 2.
    do --offset;
    while (offset > 0 && U8_IS_TRAIL(static_cast<unsigned char>(line_[offset])));
    return offset;
  }
  std::int32_t boundary = iterator_->preceding(static_cast<std::int32_t>(offset));
  return boundary == icu::BreakIterator::DONE ? 0 : static_cast<std::uint32_t>(boundary);
}

std::uint32_t GraphemeBreaks::following(std::uint32_t offset) {
  auto size = static_cast<std::uint32_t>(line_.size());
  if (offset >= size) return size;
  giveLineToIterator();
  if (failed_) {
    do ++offset;
    while (offset < size && U8_IS_TRAIL(static_cast<unsigned char>(line_[offset])));
    return offset;
  }
  std::int32_t boundary = iterator_->following(static_cast<std::int32_t>(offset));
  return boundary == icu::BreakIterator::DONE ? size : static_cast<std::uint32_t>(boundary);
}

}  // namespace codeeditor
