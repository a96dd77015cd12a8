/*
 * Checks that base64 decoding skips characters outside the alphabet, such as spaces and line
 * breaks. Decoding gives no value when the remaining characters are not whole groups of four. It
 * also gives no value when padding stands anywhere but the end of the last group.
 */
#include "platform/foundation/base64.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

TEST(Base64, DecodesSkippingCharactersOutsideTheAlphabet) {
  struct Case {
    std::string text;
    std::optional<std::string> bytes;
  };
  const Case cases[] = {
      {"", std::string()},
      {"TWFu", std::string("Man")},
      {"TW\nFu\r\n", std::string("Man")},
      {"TWE=", std::string("Ma")},
      {"TQ==", std::string("M")},
      {"T Q = =", std::string("M")},
      {"AAEC/w==", std::string("\x00\x01\x02\xff", 4)},
      {"TWF", std::nullopt},       // not whole quadruples
      {"TQ==TWFu", std::nullopt},  // padding inside
      {"T===", std::nullopt},
      {"=AAA", std::nullopt},
      {"TW=u", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(base64DecodeIgnoringUnknownCharacters(c.text), c.bytes) << c.text;
}

}  // namespace
}  // namespace foundation
