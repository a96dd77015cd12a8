#include "platform/codeeditor/case_folded_text.h"

#include <unicode/uchar.h>
#include <unicode/uniset.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace codeeditor {

namespace {

// The characters whose full folding is more than one character (ß, ﬁ, İ, …),
// with that folding in UTF-8, sorted. Every other character's full folding is
// its simple folding, one character (Unicode's CaseFolding.txt).
using SeveralFoldings = std::vector<std::pair<UChar32, std::string>>;

const SeveralFoldings& foldingToSeveral() {
  static const SeveralFoldings table = [] {
    SeveralFoldings found;
    UErrorCode error = U_ZERO_ERROR;
    // Not Changes_When_Casefolded: that property looks at the decomposed form,
    // and misses "ǰ", whose folding is "j" and a combining caron.
    icu::UnicodeSet changing;
    changing.applyIntPropertyValue(UCHAR_CHANGES_WHEN_CASEMAPPED, 1, error);
    for (int32_t range = 0; U_SUCCESS(error) && range < changing.getRangeCount(); ++range) {
      for (UChar32 c = changing.getRangeStart(range); c <= changing.getRangeEnd(range); ++c) {
        UChar source[2];
        int32_t length = 0;
        U16_APPEND_UNSAFE(source, length, c);
        UChar folded[16];
        UErrorCode foldError = U_ZERO_ERROR;
        int32_t foldedLength = u_strFoldCase(folded, 16, source, length, U_FOLD_CASE_DEFAULT, &foldError);
        if (U_FAILURE(foldError) || u_countChar32(folded, foldedLength) < 2) continue;
        std::string utf8(static_cast<std::size_t>(foldedLength) * 3, '\0');
        int32_t utf8Length = 0;
        u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &utf8Length, folded, foldedLength, &foldError);
        if (U_FAILURE(foldError)) continue;
        utf8.resize(static_cast<std::size_t>(utf8Length));
        found.emplace_back(c, std::move(utf8));
      }
    }
    return found;  // in code point order, as the set's ranges are
  }();
  return table;
}

}  // namespace

CaseFoldedText::CaseFoldedText(std::string_view source) {
  const SeveralFoldings& several = foldingToSeveral();
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(source.data());
  const std::size_t size = source.size();
  folded_.reserve(size);
  for (std::size_t i = 0; i < size;) {
    if (bytes[i] < 0x80) {
      // ASCII folds A-Z to a-z and nothing else, keeping every offset.
      std::size_t end = i;
      while (end < size && bytes[end] < 0x80) ++end;
      std::size_t at = folded_.size();
      folded_.append(source.data() + i, end - i);
      for (auto it = folded_.begin() + static_cast<std::ptrdiff_t>(at); it != folded_.end(); ++it) {
        *it = static_cast<char>(*it + ((*it >= 'A' && *it <= 'Z') ? 'a' - 'A' : 0));
      }
      i = end;
      continue;
    }
    const std::size_t start = i;
    UChar32 c;
    U8_NEXT(bytes, i, size, c);
    const std::size_t foldedStart = folded_.size();
    bool severalCharacters = false;
    if (c < 0) {
      folded_.append(source.data() + start, i - start);  // ill-formed: kept
    } else if (auto it = std::lower_bound(several.begin(), several.end(), c,
                                          [](const auto& entry, UChar32 value) { return entry.first < value; });
               it != several.end() && it->first == c) {
      folded_ += it->second;
      severalCharacters = true;
    } else {
      char encoded[U8_MAX_LENGTH];
      std::size_t length = 0;
      U8_APPEND_UNSAFE(encoded, length, u_foldCase(c, U_FOLD_CASE_DEFAULT));
      folded_.append(encoded, length);
    }
    const std::size_t foldedLength = folded_.size() - foldedStart;
    if (severalCharacters || foldedLength != i - start) {
      irregular_.push_back({foldedStart, folded_.size(), i});
    }
  }
}

std::optional<std::size_t> CaseFoldedText::SourceCursor::sourcePosition(std::size_t foldedPosition) {
  if (foldedPosition > text_->folded_.size()) return std::nullopt;
  const auto& irregular = text_->irregular_;
  std::size_t before = before_;
  if (before > 0 && irregular[before - 1].foldedStart >= foldedPosition) {
    // Behind the cursor: the irregular characters that start before it, among those already passed.
    auto passed = irregular.begin() + static_cast<std::ptrdiff_t>(before);
    auto first = std::lower_bound(irregular.begin(), passed, foldedPosition,
                                  [this](const Irregular& entry, std::size_t position) {
                                    ++visits_;
                                    return entry.foldedStart < position;
                                  });
    before = static_cast<std::size_t>(first - irregular.begin());
  } else {
    for (; before_ < irregular.size() && irregular[before_].foldedStart < foldedPosition; ++before_) ++visits_;
    before = before_;
  }
  if (before == 0) return foldedPosition;
  const Irregular& last = irregular[before - 1];
  if (foldedPosition < last.foldedEnd) return std::nullopt;
  return foldedPosition - last.foldedEnd + last.sourceEnd;
}

}  // namespace codeeditor
