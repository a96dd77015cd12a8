#include "store/text_equality.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace store {

bool textsAreEqual(std::string_view a, std::string_view b) {
  if (a == b) return true;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  if (U_FAILURE(status)) return false;
  auto normalized = [&](std::string_view text) {
    return nfd->normalize(
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size()))), status);
  };
  icu::UnicodeString left = normalized(a);
  icu::UnicodeString right = normalized(b);
  return U_SUCCESS(status) && left == right;
}

}  // namespace store
