/*
 * Tests two readers of stored header JSON. parseHeaderDictionary returns a HeaderList in stored
 * order, with one entry per name carrying the last value; it returns an empty list for any text
 * that is not an object of strings. It prints exactly one "Failed to parse headers: " line, and
 * only when the text is not valid JSON. readFlatHeaderMembers fills views and an unescape buffer,
 * and reports whether the text is a flat object of strings that uses only short escapes. Its
 * values are checked against nlohmann::json.
 */
#include "store/header_parse.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace store {
namespace {

// headers is the expected result; printsParseFailure says whether the text is malformed JSON, as
// opposed to valid JSON of the wrong shape.
struct Case {
  std::string text;
  HeaderList headers;
  bool printsParseFailure;
};

TEST(ParseHeaderDictionary, OnlyAnObjectOfTextsGivesHeadersAndOnlyNonJsonPrints) {
  // Valid JSON that is not an object of strings (arrays, numbers, null, booleans, nested values)
  // gives an empty list silently. Malformed text, including bad UTF-8, raw control characters,
  // trailing data and 200000 open brackets, gives an empty list and prints one line.
  const Case cases[] = {
      {R"({"Host":"a.example","Accept":"*/*"})", {{"Host", "a.example"}, {"Accept", "*/*"}}, false},
      {R"({"z":"1","a":"2","m":"3"})", {{"z", "1"}, {"a", "2"}, {"m", "3"}}, false},  // stored order kept
      {R"({"a":"1","b":"2","a":"3"})", {{"a", "3"}, {"b", "2"}}, false},              // one name, last value
      {R"( {"a":"q\"uote \\ \/ \n é \u00e9"} )", {{"a", "q\"uote \\ / \n \u00e9 \u00e9"}}, false},
      {std::string(R"({"a":"x\u0000y"})"), {{"a", std::string("x\0y", 3)}}, false},
      {"{}", {}, false},
      {" \t\r\n{ \"a\" : \"1\" ,\n\"b\":\"\"\t} \n", {{"a", "1"}, {"b", ""}}, false},
      {"{\"caf\xC3\xA9\":\"\xF0\x9F\x98\x80\"}", {{"caf\u00e9", "\U0001F600"}}, false},
      {"\xEF\xBB\xBF{\"a\":\"1\"}", {{"a", "1"}}, false},  // a byte-order mark before the object
      {"{\"a\":\"\xC3\"}", {}, true},                      // not UTF-8
      {"{\"a\":\"x\ty\"}", {}, true},                      // a raw control character
      {R"({"a":"1",})", {}, true},
      {R"({"a" "1"})", {}, true},
      {R"({,})", {}, true},
      {R"({"a":"1"}})", {}, true},
      {"[]", {}, false},
      {R"(["Host","a"])", {}, false},
      {R"({"Content-Length":12})", {}, false},
      {R"({"a":"x","b":null})", {}, false},
      {R"({"a":"x","b":true})", {}, false},
      {R"({"a":{"b":"c"}})", {}, false},
      {R"({"a":["x"]})", {}, false},
      {"", {}, true},
      {"not json", {}, true},
      {R"("Host")", {}, true},  // a bare scalar is not accepted at the top level
      {"42", {}, true},
      {"null", {}, true},
      {R"({"a":"b")", {}, true},
      {R"({"a":1,)", {}, true},  // the syntax error wins over the number
      {R"({"a":"b"} trailing)", {}, true},
      {std::string(200000, '['), {}, true},  // deep nesting neither recurses nor crashes
  };
  for (const auto& c : cases) {
    // Output is captured around each single call, so printed holds only the message for this case.
    testing::internal::CaptureStdout();
    HeaderList headers = parseHeaderDictionary(c.text);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(headers, c.headers) << c.text.substr(0, 40);
    if (c.printsParseFailure) {
      EXPECT_EQ(printed.rfind("Failed to parse headers: ", 0), 0u) << c.text.substr(0, 40);
      EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    } else {
      EXPECT_EQ(printed, "") << c.text.substr(0, 40);
    }
  }
}

TEST(ParseHeaderDictionary, TheFailureLineQuotesNoneOfTheStoredText) {
  // Each text is malformed and carries a marker word; the marker must never appear in the printed
  // line.
  const std::string texts[] = {
      R"({"Authorization":"Bearer s3cret)",
      R"({"Cookie":"sid=s3cret'x"} tail)",
      R"({"Cookie":s3cret})",
      "{\"Cookie\":\"s3cret\n\"}",
  };
  for (const auto& text : texts) {
    testing::internal::CaptureStdout();
    parseHeaderDictionary(text);
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.rfind("Failed to parse headers: ", 0), 0u) << text;
    EXPECT_EQ(printed.find("s3cret"), std::string::npos) << printed;
  }
}

TEST(ParseHeaderDictionary, ALongObjectKeepsOneEntryPerNameInStoredOrder) {
  std::string text = "{";
  HeaderList expected;
  for (int i = 0; i < 100; ++i) {
    text += "\"h" + std::to_string(i) + "\":\"v" + std::to_string(i) + "\",";
    expected.emplace_back("h" + std::to_string(i), "v" + std::to_string(i));
  }
  // The two repeats change the values at positions 3 and 70 instead of adding entries, so the list
  // stays at 100 members.
  text += R"("h3":"again","h70":"again"})";
  expected[3].second = "again";
  expected[70].second = "again";
  EXPECT_EQ(parseHeaderDictionary(text), expected);
}

TEST(ReadFlatHeaderMembers, ViewsTheMembersOfAFlatObjectOfTextsWithShortEscapesAndNothingElse) {
  struct FlatCase {
    std::string text;
    bool flat;
    std::vector<HeaderView> members;
  };
  const FlatCase cases[] = {
      {R"({"a":"1","b":"2","a":"3"})", true, {{"a", "1"}, {"b", "2"}, {"a", "3"}}},  // repeats as stored
      {" { } ", true, {}},
      {"{\"k\":\"caf\xC3\xA9 \xF0\x9F\x98\x80\"}", true, {{"k", "caf\u00e9 \U0001F600"}}},
      {R"({"a":"q\"x"})", true, {{"a", "q\"x"}}},
      {R"({"Accept":"*\/*","E\\Tag":"W\/\"1\"","c":"\b\f\n\r\t"})", true,
       {{"Accept", "*/*"}, {"E\\Tag", "W/\"1\""}, {"c", "\b\f\n\r\t"}}},
      {R"({"a":"\\","b":"\/"})", true, {{"a", "\\"}, {"b", "/"}}},
      {R"({"a":"\u0041"})", false, {}},
      {R"({"a":"\x"})", false, {}},
      {R"({"a":"\)", false, {}},
      {R"({"a":1})", false, {}},
      {"{\"a\":\"\xC3(\"}", false, {}},
      {"{\"a\":\"\xC3\\\"\"}", false, {}},  // an escape does not finish a character
      {"{\"a\":\"x\x7Fy\"}", true, {{"a", "x\x7Fy"}}},
      {"[]", false, {}},
      {"", false, {}},
  };
  // members and unescaped are reused across cases and start with content in them, so a flat result
  // must replace anything left from before. Members are compared only when the text is flat.
  std::vector<HeaderView> members{{"left", "over"}};
  std::string unescaped = "left over";
  for (const auto& c : cases) {
    EXPECT_EQ(readFlatHeaderMembers(c.text, members, unescaped), c.flat) << c.text;
    if (c.flat) {
      EXPECT_EQ(members, c.members) << c.text;
    }
  }
  // Every length around the eight-byte steps, with what ends or spoils a text at its end.
  for (size_t length = 0; length < 40; ++length) {
    std::string value(length, 'v');
    const std::string text = "{\"n\":\"" + value + "\"}";  // the views point into it
    EXPECT_TRUE(readFlatHeaderMembers(text, members, unescaped)) << length;
    EXPECT_EQ(members, (std::vector<HeaderView>{{"n", value}})) << length;
    for (const char* spoiler : {"\\u0041", "\\x", "\t", "\xFF"}) {
      EXPECT_FALSE(readFlatHeaderMembers("{\"n\":\"" + value + spoiler + "\"}", members, unescaped)) << length;
    }
    EXPECT_FALSE(readFlatHeaderMembers("{\"n\":\"" + value, members, unescaped)) << length;
  }
}

// The short way and the general parser must agree on every text the short way reads.
TEST(ReadFlatHeaderMembers, UnescapesAsTheGeneralParserDoesAtEveryPlace) {
  // Each escape is doubled and placed after 0 to 17 filler bytes and before 0, 1, 7 or 9 more. It
  // appears in a name, in its value, and before "/x" in a second value, and every result is
  // compared with nlohmann::json.
  for (const char* escape : {"\\\"", "\\\\", "\\/", "\\b", "\\f", "\\n", "\\r", "\\t"}) {
    for (size_t before = 0; before < 18; ++before) {
      for (size_t after : {size_t{0}, size_t{1}, size_t{7}, size_t{9}}) {
        const std::string stored = std::string(before, 'a') + escape + escape + std::string(after, 'b');
        const std::string text = "{\"" + stored + "\":\"" + stored + "\",\"n\":\"" + stored + "/x\"}";
        std::vector<HeaderView> members;
        std::string unescaped;
        ASSERT_TRUE(readFlatHeaderMembers(text, members, unescaped)) << text;
        const auto parsed = nlohmann::json::parse(text);
        ASSERT_EQ(members.size(), 2u);
        // Looking the unescaped name up in the parsed object checks that names are unescaped the
        // same way values are.
        const std::string name(members[0].first);
        ASSERT_TRUE(parsed.contains(name)) << text;
        EXPECT_EQ(members[0].second, parsed[name].get<std::string>()) << text;
        EXPECT_EQ(members[1].second, parsed["n"].get<std::string>()) << text;
      }
    }
  }
}

}  // namespace
}  // namespace store
