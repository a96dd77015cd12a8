#include "platform/foundation/uuid.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace foundation {
namespace {

TEST(UUIDString, StandardUpperCaseFormOfARandomUUID) {
  // Version 4 in the third group, the RFC 4122 variant in the fourth.
  const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
  for (int i = 0; i < 100; ++i) {
    auto text = newUUIDString();
    EXPECT_TRUE(std::regex_match(text, form)) << text;
  }
}

TEST(UUIDString, EveryCallGivesANewOne) {
  std::set<std::string> seen;
  for (int i = 0; i < 10000; ++i) seen.insert(newUUIDString());
  EXPECT_EQ(seen.size(), 10000u);
}

}  // namespace
}  // namespace foundation
