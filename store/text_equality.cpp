#include "store/text_equality.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <optional>

namespace store {
namespace {

std::optional<icu::UnicodeString> decomposed(const icu::Normalizer2& nfd, std::string_view text) {
  UErrorCode status = U_ZERO_ERROR;
  auto normalized = nfd.normalize(
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size()))), status);
  if (U_FAILURE(status)) return std::nullopt;
  return normalized;
}

}  // namespace

bool canonicallyEqual(std::string_view left, std::string_view right) {
  if (left == right) return true;
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  if (U_FAILURE(status)) return false;
  auto leftForm = decomposed(*nfd, left);
  auto rightForm = decomposed(*nfd, right);
  return leftForm && rightForm && *leftForm == *rightForm;
}

}  // namespace store
