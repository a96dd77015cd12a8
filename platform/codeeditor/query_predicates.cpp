/*
 * Turns a query pattern's predicate steps into capture tests and #set! properties, and checks
 * matches against those tests. parsePatternPredicates splits the runtime's flat step list at each
 * Done step and hands each group to addPredicate. matchSatisfiesPredicates runs every test on each
 * capture carrying its index, reading node text through the TextSource. It fails at the first
 * result equal to the test's negation flag.
 */
#include "platform/codeeditor/query_predicates.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <algorithm>
#include <cstdio>

namespace codeeditor {
namespace {

struct Step {
  TSQueryPredicateStepType type;
  std::string_view text;  // the string's text, or the capture's name
  std::uint32_t id = 0;   // the capture's index
};

std::shared_ptr<pcre2_real_code_8> compileRegex(const std::string& pattern) {
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code =
      pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), PCRE2_UTF, &error, &offset, nullptr);
  if (!code) {
    std::fprintf(stderr, "Query pattern \"%s\" does not compile at offset %zu; its captures never match\n",
                 pattern.c_str(), static_cast<size_t>(offset));
    return nullptr;
  }
  return std::shared_ptr<pcre2_real_code_8>(code, pcre2_code_free);
}

void addPredicate(const std::vector<Step>& steps, PatternPredicates& out) {
  // A group must open with the predicate's name as a string; otherwise it adds nothing.
  if (steps.empty() || steps[0].type != TSQueryPredicateStepTypeString) return;
  std::string_view name = steps[0].text;
  auto captureAt = [&](size_t i) { return i < steps.size() && steps[i].type == TSQueryPredicateStepTypeCapture; };
  auto stringAt = [&](size_t i) { return i < steps.size() && steps[i].type == TSQueryPredicateStepTypeString; };

  if (name == "set!") {
    if (stringAt(1)) {
      std::optional<std::string> value;
      // When only the key follows #set!, the key is stored with an empty value.
      if (stringAt(2)) value = std::string(steps[2].text);
      out.properties[std::string(steps[1].text)] = value;
    }
    return;
  }

  CaptureTest test;
  test.negated = name.starts_with("not-");
  std::string_view base = test.negated ? name.substr(4) : name;
  if (base == "match?") {
    test.kind = CaptureTest::Kind::match;
  } else if (base == "eq?") {
    test.kind = CaptureTest::Kind::eq;
  } else if (base == "any-of?") {
    test.kind = CaptureTest::Kind::anyOf;
  } else {
    return;  // not a text test: see matchSatisfiesPredicates
  }
  // The tested capture must follow the name at once, or the predicate is dropped rather than
  // failing matches.
  if (!captureAt(1)) return;
  test.capture = steps[1].id;
  // An #eq? whose second argument is a capture compares two captures. Every other form takes the
  // string steps from the third on, stopping at the first non-string.
  if (test.kind == CaptureTest::Kind::eq && captureAt(2)) {
    test.otherCapture = steps[2].id;
  } else {
    for (size_t i = 2; i < steps.size() && stringAt(i); ++i) test.values.emplace_back(steps[i].text);
    if (test.values.empty()) return;
  }
  // Only the first value is compiled as the regex.
  if (test.kind == CaptureTest::Kind::match) test.regex = compileRegex(test.values.front());
  out.tests.push_back(std::move(test));
}

std::string_view nodeText(TSNode node, const TextSource& source, std::string& buffer) {
  return source.bytes(ts_node_start_byte(node), ts_node_end_byte(node), buffer);
}

bool holds(const CaptureTest& test, std::string_view text, const TSQueryMatch& match, const TextSource& source,
           RegexScratch& scratch) {
  switch (test.kind) {
    case CaptureTest::Kind::match: {
      if (!test.regex) return false;
      // A negative result means either no match or a matching error, and both count as not
      // holding.
      int found = pcre2_match(test.regex.get(), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0,
                              scratch.data(), nullptr);
      return found >= 0;
    }
    case CaptureTest::Kind::eq:
      // The first capture with `otherCapture`'s index decides; the match holding none gives false.
      if (test.otherCapture) {
        for (std::uint16_t i = 0; i < match.capture_count; ++i) {
          std::string buffer;
          if (match.captures[i].index == *test.otherCapture)
            return nodeText(match.captures[i].node, source, buffer) == text;
        }
        return false;
      }
      return text == test.values.front();
    case CaptureTest::Kind::anyOf:
      return std::find(test.values.begin(), test.values.end(), text) != test.values.end();
  }
  return false;
}

}  // namespace

PatternPredicates parsePatternPredicates(const TSQuery* query, std::uint32_t pattern) {
  PatternPredicates out;
  std::uint32_t count = 0;
  const TSQueryPredicateStep* raw = ts_query_predicates_for_pattern(query, pattern, &count);
  std::vector<Step> steps;
  for (std::uint32_t i = 0; i < count; ++i) {
    // Done closes a predicate; the steps gathered so far become one group.
    if (raw[i].type == TSQueryPredicateStepTypeDone) {
      addPredicate(steps, out);
      steps.clear();
      continue;
    }
    std::uint32_t length = 0;
    const char* text = raw[i].type == TSQueryPredicateStepTypeString
                           ? ts_query_string_value_for_id(query, raw[i].value_id, &length)
                           : ts_query_capture_name_for_id(query, raw[i].value_id, &length);
    // value_id is the string id for string steps and the capture index for capture steps.
    steps.push_back({raw[i].type, std::string_view(text, length), raw[i].value_id});
  }
  return out;
}

RegexScratch::RegexScratch() : data_(pcre2_match_data_create(1, nullptr)) {}
RegexScratch::~RegexScratch() { pcre2_match_data_free(data_); }

bool matchSatisfiesPredicates(const PatternPredicates& predicates, const TSQueryMatch& match, const TextSource& source,
                              RegexScratch& scratch) {
  std::string buffer;
  for (const auto& test : predicates.tests) {
    for (std::uint16_t i = 0; i < match.capture_count; ++i) {
      if (match.captures[i].index != test.capture) continue;
      bool result = holds(test, nodeText(match.captures[i].node, source, buffer), match, source, scratch);
      // A test whose capture is absent from the match passes. A capture index appearing several
      // times is tested at each place.
      if (result == test.negated) return false;
    }
  }
  return true;
}

}  // namespace codeeditor
