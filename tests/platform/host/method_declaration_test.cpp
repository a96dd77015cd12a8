/*
 * Checks that parseMethodDeclaration splits an exported method's declaration into a selector and
 * its ordered argument names, and that javaScriptName derives the name the bundle calls it by. The
 * first test runs each case through parsing and naming. The second feeds texts that must be
 * refused.
 */
#include "platform/host/method_declaration.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(MethodDeclaration, SelectorArgumentsAndJavaScriptName) {
  struct Case {
    const char* declaration;
    const char* selector;
    std::vector<std::string> names;
    const char* jsName;
  };
  // The selector keeps each label with its colon and drops the types and argument names, so
  // "toggleVPN:(BOOL)enabled resolver:... rejecter:..." gives "toggleVPN:resolver:rejecter:". A
  // bare label such as "  blur  " is trimmed and keeps no colon.
  const Case cases[] = {
      {"enableVPN:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
       "enableVPN:rejecter:",
       {"resolve", "reject"},
       "enableVPN"},
      {"toggleVPN:(BOOL)enabled resolver:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
       "toggleVPN:resolver:rejecter:",
       {"enabled", "resolve", "reject"},
       "toggleVPN"},
      {"overrideHttp:(NSString *)method url:(NSString *)url httpString:(NSString *)httpString "
       "type:(NSString *)type resolver:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
       "overrideHttp:url:httpString:type:resolver:rejecter:",
       {"method", "url", "httpString", "type", "resolve", "reject"},
       "overrideHttp"},
      {"  blur  ", "blur", {}, "blur"},
  };
  for (const auto& c : cases) {
    auto parsed = parseMethodDeclaration(c.declaration);
    ASSERT_TRUE(parsed) << c.declaration;
    EXPECT_EQ(parsed->selector, c.selector);
    std::vector<std::string> names;
    for (const auto& argument : parsed->arguments) names.push_back(argument.name);
    EXPECT_EQ(names, c.names);
    // With an empty given name, the JavaScript name is the selector up to its first colon. A
    // non-empty name replaces it whole, as the line below shows.
    EXPECT_EQ(javaScriptName("", parsed->selector), c.jsName);
  }
  EXPECT_EQ(javaScriptName("custom", "enableVPN:rejecter:"), "custom");
}

TEST(MethodDeclaration, MalformedTextsAreRefused) {
  // Refused here: empty text, a label with no type, a type with no name, a name with no
  // parentheses or an unclosed one, a label starting with a digit, and two words with no colon.
  for (const char* text : {"", "a:", "a:(BOOL)", "a:BOOL x", "a:(BOOL x", "1a:(BOOL)x", "a b"}) {
    EXPECT_FALSE(parseMethodDeclaration(text)) << text;
  }
}

}  // namespace
}  // namespace host
