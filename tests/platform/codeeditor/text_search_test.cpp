#include "platform/codeeditor/text_search.h"

#include <gtest/gtest.h>
#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/codeeditor/case_folded_text.h"

namespace codeeditor {
namespace {

using Ranges = std::vector<std::pair<std::uint32_t, std::uint32_t>>;  // location, length

Ranges rangesOf(const std::vector<SearchResult>& results) {
  Ranges ranges;
  for (const auto& result : results) ranges.emplace_back(result.range.location.value, result.range.length);
  return ranges;
}

SearchQuery queryFor(std::string text, bool caseSensitive = false) {
  SearchQuery query;
  query.text = std::move(text);
  query.isCaseSensitive = caseSensitive;
  return query;
}

struct Case {
  std::string text;
  std::string query;
  Ranges expected;
  bool caseSensitive = false;
  std::optional<Utf16Range> range = std::nullopt;
};

void expectCases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SearchQuery query{c.query, SearchMatchMethod::contains, c.caseSensitive, c.range};
    EXPECT_EQ(rangesOf(search(c.text, query)), c.expected) << c.query << " in " << c.text;
  }
}

TEST(TextSearch, IgnoresCaseByFullUnicodeFoldingOverWholeCharacters) {
  expectCases({
      {"a A", "A", {{0, 1}, {2, 1}}},
      {"a A", "a", {{0, 1}, {2, 1}}},
      {"straße", "STRASSE", {{0, 6}}},
      {"STRASSE", "straße", {{0, 7}}},
      {"Die Straße", "strasse", {{4, 6}}},
      {"ß", "ss", {{0, 1}}},
      {"ß", "SS", {{0, 1}}},
      {"ẞ", "ss", {{0, 1}}},   // capital sharp s
      {"ß", "s", {}},          // the first "s" of its folding alone
      {"sß", "ss", {{1, 1}}},  // "s" and the first half of "ß" is no match
      {"ßs", "ss", {{0, 1}}},  // the second half of "ß" and "s" is none either
      {"sß", "sss", {{0, 2}}},
      {"ﬁle", "FILE", {{0, 3}}},  // ligature fi
      {"FILE", "ﬁ", {{0, 2}}},
      {"ﬁ", "f", {}},
      {"İ", "i", {}},  // dotted capital I folds to i and a combining dot
      {"İ", "i\u0307", {{0, 1}}},
      {"ΣΑΣ", "σας", {{0, 3}}},   // final sigma folds to sigma
      {"\u212A", "k", {{0, 1}}},  // Kelvin sign
      {"Épée", "ÉPÉE", {{0, 4}}},
      {"É", "E", {}},
      {"x𐐀y", "𐐨", {{1, 2}}},  // Deseret, outside the basic plane
      {"😀A😀a", "a", {{2, 1}, {5, 1}}},
  });
}

TEST(TextSearch, CaseSensitiveMatchesUnitsAsTheyStand) {
  expectCases({
      {"a A", "A", {{2, 1}}, true},
      {"ß", "ss", {}, true},
      {"straße", "aß", {{3, 2}}, true},
      {"😀😀", "😀", {{0, 2}, {2, 2}}, true},
  });
}

TEST(TextSearch, MatchesDoNotOverlapTheLeftmostWins) {
  expectCases({
      {"aaaa", "aa", {{0, 2}, {2, 2}}},
      {"aaa", "aa", {{0, 2}}},
      {"aaaaa", "aaa", {{0, 3}}},
      {"ababa", "aba", {{0, 3}}},
      {"abababa", "ABA", {{0, 3}, {4, 3}}},
      {"aaaa", "aa", {{0, 2}, {2, 2}}, true},
      {"ßßß", "ssss", {{0, 2}}},
  });
}

TEST(TextSearch, AnyQuerySearchesAndReports) {
  std::string nul("a\0b", 3);
  expectCases({
      {"abc", "", {}},
      {"", "a", {}},
      {"", "", {}},
      {nul, std::string("\0", 1), {{1, 1}}},
      {"abc", std::string("\0", 1), {}},
      {"abc", "abcd", {}},
      {"abc", "ABCD", {}},
      {"ß", "sss", {}},  // longer than the text's folding
      {"a\xc3"
       "b",
       "\xc3",
       {{1, 1}}},         // ill-formed on both sides
      {"é", "\xa9", {}},  // a stray continuation byte is no character of the text
      {"é", "\xa9", {}, true},
  });
}

TEST(TextSearch, OptionalRangeLimitsTheMatchesToWholeCharactersWithinIt) {
  auto range = [](std::uint32_t location, std::uint32_t length) { return Utf16Range{{location}, length}; };
  expectCases({
      {"aaaa", "a", {{1, 1}, {2, 1}}, false, range(1, 2)},
      {"aaaa", "aa", {{1, 2}}, false, range(1, 2)},
      {"abab", "ab", {{2, 2}}, false, range(1, 3)},
      {"aaaa", "a", {{3, 1}}, false, range(3, 100)},
      {"aaaa", "a", {}, false, range(10, 5)},
      {"aaaa", "a", {}, false, range(2, 0)},
      {"😀a😀", "😀", {{3, 2}}, false, range(1, 4)},  // starts inside the first pair
      {"😀a😀", "a", {}, false, range(0, 1)},
      {"😀a😀", "😀", {{0, 2}}, false, range(0, 4)},  // ends inside the second pair
      {"aaaa", "a", {{3, 1}}, false, range(3, 0xFFFFFFFFu)},
  });
}

TEST(TextSearch, QueriesThatWouldTakeQuadraticTimeFinish) {
  std::string sharps;
  for (int i = 0; i < 100000; ++i) sharps += "ß";
  auto query = [](std::size_t count) { return queryFor(std::string(count, 's')); };
  // An odd number of s always ends inside a folded ß: every occurrence fails.
  EXPECT_TRUE(search(sharps, query(50001)).empty());
  EXPECT_EQ(search(sharps, query(50000)).size(), 4u);
  std::string as(1 << 20, 'a');
  auto nearly = queryFor(std::string(1 << 19, 'a') + "b", true);
  EXPECT_TRUE(search(as, nearly).empty());
  nearly.isCaseSensitive = false;
  EXPECT_TRUE(search(as, nearly).empty());
}

TEST(TextSearch, AsciiAgreesWithLowerCasingBothSides) {
  std::mt19937 random(7);
  const std::string alphabet = "aAbB";
  for (int round = 0; round < 200; ++round) {
    std::string text, needle;
    for (int i = 0; i < 60; ++i) text += alphabet[random() % alphabet.size()];
    for (std::size_t i = 0, n = 1 + random() % 3; i < n; ++i) needle += alphabet[random() % alphabet.size()];
    std::string lowerText = text, lowerNeedle = needle;
    std::transform(text.begin(), text.end(), lowerText.begin(), [](unsigned char c) { return std::tolower(c); });
    std::transform(needle.begin(), needle.end(), lowerNeedle.begin(), [](unsigned char c) { return std::tolower(c); });
    Ranges expected;
    for (auto at = lowerText.find(lowerNeedle); at != std::string::npos;
         at = lowerText.find(lowerNeedle, at + needle.size())) {
      expected.emplace_back(at, needle.size());
    }
    EXPECT_EQ(rangesOf(search(text, queryFor(needle))), expected) << needle << " in " << text;
  }
}

std::string icuFolded(std::string_view text) {
  std::string folded;
  icu::StringByteSink<std::string> sink(&folded);
  UErrorCode error = U_ZERO_ERROR;
  icu::CaseMap::utf8Fold(U_FOLD_CASE_DEFAULT, icu::StringPiece(text.data(), static_cast<int32_t>(text.size())), sink,
                         nullptr, error);
  EXPECT_TRUE(U_SUCCESS(error));
  return folded;
}

// Every code point, and ill-formed bytes between them, fold as ICU folds them.
TEST(CaseFoldedText, FoldsEveryCharacterAsIcuDoes) {
  std::string text;
  for (UChar32 c = 1; c <= 0x10FFFF; ++c) {
    if (U_IS_SURROGATE(c)) continue;
    char encoded[U8_MAX_LENGTH];
    int32_t length = 0;
    U8_APPEND_UNSAFE(encoded, length, c);
    text.append(encoded, static_cast<std::size_t>(length));
    if (c % 4099 == 0) text += "\xff\xc3\xe2\x84\x80\x80\xf0\x9f";
  }
  const CaseFoldedText folded(text);
  const std::string expected = icuFolded(text);
  auto [mine, theirs] = std::mismatch(folded.folded().begin(), folded.folded().end(), expected.begin(), expected.end());
  EXPECT_TRUE(mine == folded.folded().end() && theirs == expected.end())
      << "first difference at folded byte " << (mine - folded.folded().begin()) << ": "
      << std::string_view(&*mine, std::min<std::size_t>(8, folded.folded().end() - mine)) << " against "
      << std::string_view(&*theirs, std::min<std::size_t>(8, expected.end() - theirs));
}

TEST(CaseFoldedText, MapsOnlyPositionsBetweenFoldedCharacters) {
  const CaseFoldedText folded("Aßb");  // folds to "assb"
  CaseFoldedText::SourceCursor cursor(folded);
  const std::vector<std::optional<std::size_t>> expected = {0, 1, std::nullopt, 3, 4};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(cursor.sourcePosition(i), expected[i]) << i;
  EXPECT_EQ(cursor.sourcePosition(9), std::nullopt);
  EXPECT_EQ(cursor.sourcePosition(0), 0u);  // back to the start
}

TEST(CaseFoldedText, ACursorAnswersLookupsInAnyOrderAsAFreshOneDoes) {
  const CaseFoldedText folded("Aßbﬁİxéǰẞz");
  std::mt19937 random(3);
  CaseFoldedText::SourceCursor cursor(folded);
  for (int round = 0; round < 500; ++round) {
    std::size_t position = random() % (folded.folded().size() + 2);
    CaseFoldedText::SourceCursor fresh(folded);
    EXPECT_EQ(cursor.sourcePosition(position), fresh.sourcePosition(position)) << position;
  }
}

// A search looks up the start and the end of every occurrence in turn, so a
// long query makes every lookup of a start jump back by its length.
TEST(CaseFoldedText, LookupsThatJumpBackCostALogarithmNotTheDistance) {
  constexpr std::size_t kSharps = 20000, kQuery = kSharps / 2 + 1;
  std::string sharps;
  for (std::size_t i = 0; i < kSharps; ++i) sharps += "ß";
  const CaseFoldedText folded(sharps);
  CaseFoldedText::SourceCursor cursor(folded);
  std::size_t lookups = 0;
  for (std::size_t at = 0; at + kQuery <= folded.folded().size(); ++at, lookups += 2) {
    // A ß is two bytes, and so is its folding; an odd position is inside one.
    EXPECT_EQ(cursor.sourcePosition(at), at % 2 == 0 ? std::optional(at) : std::nullopt);
    const std::size_t end = at + kQuery;
    EXPECT_EQ(cursor.sourcePosition(end), end % 2 == 0 ? std::optional(end) : std::nullopt);
  }
  EXPECT_LE(cursor.visits(), kSharps + lookups * 16);  // 2^15 > kSharps
}

}  // namespace
}  // namespace codeeditor
