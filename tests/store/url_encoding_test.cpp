/*
 * Each row pairs an input with the URL percentEncodedURL must give: URL characters, existing
 * escapes and a lone % pass unchanged, while spaces, control bytes, unsafe ASCII and each UTF-8
 * byte of non-ASCII text become %XX.
 */
#include "store/url_encoding.h"

#include <gtest/gtest.h>

namespace store {
namespace {

TEST(PercentEncodedURL, EscapesOnlyWhatAURLCannotHold) {
  const std::pair<std::string, std::string> cases[] = {
      {"https://a.example/p/q?x=1&y=%2F#frag", "https://a.example/p/q?x=1&y=%2F#frag"},
      {"https://user:pw@h:8080/!$'()*+,;=~-._[]", "https://user:pw@h:8080/!$'()*+,;=~-._[]"},
      {"https://h/a b", "https://h/a%20b"},
      {"https://h/%", "https://h/%"},
      {std::string("https://h/\x01\t\r\n\x1F\x7F", 16), "https://h/%01%09%0D%0A%1F%7F"},
      {"https://h/\"<>\\^`{|}", "https://h/%22%3C%3E%5C%5E%60%7B%7C%7D"},
      {"https://caf\u00e9.example/\U0001F600", "https://caf%C3%A9.example/%F0%9F%98%80"},
      {"https://h/\uFFFD", "https://h/%EF%BF%BD"},
      {"", ""},
  };
  // Streaming the input into the message names the failing row.
  for (const auto& [text, url] : cases) EXPECT_EQ(percentEncodedURL(text), url) << text;
}

}  // namespace
}  // namespace store
