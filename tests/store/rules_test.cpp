#include "store/rules.h"

#include <gtest/gtest.h>

#include "store/rule_statements.h"
#include "store/text_equality.h"
#include "tests/store/pairs_writer.h"
#include "tests/store/store_test_support.h"

namespace store {
namespace {

TEST(TextEquality, CanonicalFormsAreEqualAndNothingElseIs) {
  struct Case {
    const char* left;
    const char* right;
    bool equal;
  };
  const Case cases[] = {
      {"caf\u00e9", "cafe\u0301", true},         // composed and decomposed
      {"\u00c5", "\u212b", true},                // Angstrom sign is canonically A with ring
      {"q\u0323\u0307", "q\u0307\u0323", true},  // combining marks of different classes reordered
      {"Caf\u00e9", "caf\u00e9", false},         // case counts
      {"\ufb01", "fi", false},                   // a compatibility form only
      {"https://a/", "https://a", false},
      {"", "", true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(canonicallyEqual(c.left, c.right), c.equal) << c.left << " / " << c.right;
  }
}

TEST(OverrideTypeCode, OnlyTheTextRequestIsARequestOverride) {
  EXPECT_EQ(overrideTypeCode("request"), 0);
  for (const char* other : {"response", "Request", "", "request ", "REQUEST"}) {
    EXPECT_EQ(overrideTypeCode(other), 1) << other;
  }
}

TEST(ClearCapturedPairs, AMissingPairsTableIsMadeAndCountsAsCleared) {
  sqlite3* handle = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &handle), SQLITE_OK);
  DatabaseConnection database(handle);
  bool cleared = false;
  EXPECT_EQ(test_support::printedBy([&] { cleared = clearCapturedPairs(database.get()); }),
            "\nDROP TABLE statement is not prepared.\ntables created\n");
  EXPECT_TRUE(cleared);
  EXPECT_EQ(test_support::tableNames(database.get()),
            (std::vector<std::string>{"BlockedUrls", "HttpOverrides", "HttpPairs"}));
}

}  // namespace
}  // namespace store
