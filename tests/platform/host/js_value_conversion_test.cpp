#include "platform/host/js_value_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/url.h"
#include "platform/host/js_runtime.h"

// Exported by JavaScriptCore but missing from its installed headers.
extern "C" void JSSynchronousGarbageCollectForDebugging(JSContextRef context);

namespace host {
namespace {

// A runtime whose plain objects run a full collection whenever a `tag` member
// is set on them, so that converting a value collects between its parts.
class CollectingRuntime {
 public:
  CollectingRuntime() {
    setProperty(context(), JSContextGetGlobalObject(context()), "collect",
                runtime_.makeFunction("collect", [](JSContextRef context, const std::vector<JSValueRef>&, JSValueRef*) {
                  JSSynchronousGarbageCollectForDebugging(context);
                  return nullptr;
                }));
    evaluate(R"(
      Object.defineProperty(Object.prototype, 'tag', {
        configurable: true,
        set(value) {
          collect();
          Object.defineProperty(this, 'tag', {value, writable: true, enumerable: true, configurable: true});
        },
      });
    )");
  }

  JSContextRef context() const { return runtime_.context(); }

  // The value as the engine's JSON text.
  std::string json(JSValueRef value) {
    JSStringRef text = JSValueCreateJSONString(context(), value, 0, nullptr);
    return text ? toUtf8(JsString(text).get()) : "<not JSON>";
  }

  void evaluate(const std::string& source) {
    ASSERT_TRUE(runtime_.evaluate(source, foundation::URL::fileURLWithPath("/collecting.js")));
  }

 private:
  JsRuntime runtime_;
};

Value tagged(int i) { return {{"tag", "element " + std::to_string(i)}, {"rest", Value::array({i, "x"})}}; }

TEST(JsValueConversion, EveryPartSurvivesCollectionsWhileTheValueIsBuilt) {
  CollectingRuntime engine;
  Value texts = Value::array();    // the shape of a list answer
  Value mixed = Value::array();    // texts made before a collection, objects that collect
  Value nested = Value::object();  // members already set when a later member collects
  for (int i = 0; i < 64; ++i) {
    texts.push_back("https://blocked.example/" + std::to_string(i) + std::string(40, 'p'));
    mixed.push_back("text " + std::to_string(i));
    mixed.push_back(tagged(i));
    nested["member" + std::to_string(i)] = Value::array({tagged(i), "after " + std::to_string(i)});
  }
  texts.push_back(tagged(64));  // collects once every text is made
  for (const Value& value : {texts, mixed, nested, Value::array({mixed, nested})}) {
    EXPECT_EQ(engine.json(toJSValue(engine.context(), value)), value.dump());
  }
}

// What a bundle's value converts to: its JSON text, or "refused " and the
// value as the refusing line shows it.
std::string converted(JsRuntime& runtime, const std::string& expression) {
  JSContextRef context = runtime.context();
  JSValueRef exception = nullptr;
  JSValueRef value = JSEvaluateScript(context, JsString("(" + expression + ")").get(), nullptr, nullptr, 0, &exception);
  if (!value) return "<script failed>";
  auto result = toValue(context, value);
  if (const auto* refused = std::get_if<RefusedValue>(&result)) return "refused " + refused->shown;
  return std::get<Value>(result).dump();
}

TEST(JsValueConversion, ValuesAreConvertedByWhatTheyHoldAndRefusedWhenNoBridgeValueFits) {
  struct Case {
    const char* expression;
    const char* result;
  };
  const Case cases[] = {
      {"undefined", "null"},
      {"[1, , 3]", "[1.0,null,3.0]"},  // a hole is a missing value
      {"(() => { const a = [1]; a.length = 3; return a; })()", "[1.0,null,null]"},
      {"{a: undefined, b: 'x'}", R"({"a":null,"b":"x"})"},
      {"(() => { const s = {n: 1}; return {a: s, b: [s, s]}; })()", R"({"a":{"n":1.0},"b":[{"n":1.0},{"n":1.0}]})"},
      {"Symbol('s')", "refused Symbol(s)"},
      {"Symbol()", "refused Symbol()"},
      {"10n", "refused 10n"},
      {"NaN", "refused NaN"},
      {"Infinity", "refused Infinity"},
      {"-Infinity", "refused -Infinity"},
      {"{size: [1, NaN]}", R"(refused {"size":[1,NaN]})"},
      {"{onPress() {}}", R"(refused {"onPress":[Function]})"},
      {"(() => { const a = []; a.length = 2 ** 32 - 1; return a; })()",
       "refused Array(4294967295) (past what one call may hold)"},
      {"(() => { const a = []; a.length = 1000001; return {list: a}; })()",
       R"(refused {"list":Array(1000001)} (past what one call may hold))"},
      {"(() => { const o = {}; o.a = o; o.b = o; return o; })()", R"(refused {"a":[Circular],"b":[Circular]})"},
      {"(() => { const a = [1]; a.push(a); return a; })()", "refused [1,[Circular]]"},
      {"(() => { let v = 0; for (let i = 0; i < 64; ++i) v = [v]; return v; })()",
       "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[0.0]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
       "]]]]]]]]]]]]]]]]]]]]"},
      {"(() => { let v = 0; for (let i = 0; i < 65; ++i) v = [v]; return v; })()",
       "refused "
       "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[…]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
       "]]]]]]]]]]]]]]]]]]]]]"},
  };
  JsRuntime runtime;
  for (const auto& c : cases) EXPECT_EQ(converted(runtime, c.expression), c.result) << c.expression;
  // Shared but acyclic, with more elements along its paths than the limit
  // (1,000 under each of 1,001 elements), though it holds only two arrays:
  // refused, and its line cut short.
  std::string shared = converted(runtime,
                                 "(() => { const row = new Array(1000).fill(0); "
                                 "return new Array(1001).fill(row); })()");
  EXPECT_TRUE(shared.starts_with("refused [[0,0,0,")) << shared;
  const std::string note = " (past what one call may hold)";
  EXPECT_TRUE(shared.ends_with("0,…" + note)) << shared;
  EXPECT_EQ(shared.size(), std::string("refused ").size() + 300 + std::string("…").size() + note.size());
}

// Getters and proxy traps run bundle code inside a read; whatever they
// throw refuses the value and is not left pending in the engine.
TEST(JsValueConversion, AValueWhoseReadingThrowsIsRefusedAndLeavesNoExceptionPending) {
  struct Case {
    const char* expression;
    std::string result;
  };
  const std::string revoked =
      "[threw TypeError: Proxy has already been revoked. No more operations are allowed to be "
      "performed on it]";
  const Case cases[] = {
      {"revoked()", "refused " + revoked},
      {"[1, revoked()]", "refused [1," + revoked + "]"},
      {"new Proxy({a: 1}, {ownKeys: boom})", "refused [threw Error: boom]"},
      {"new Proxy({a: 1}, {getOwnPropertyDescriptor: boom})", "refused [threw Error: boom]"},
      {"new Proxy({a: 1, b: 2}, {get: boom})", R"(refused {"a":[threw Error: boom],"b":[threw Error: boom]})"},
      {"{a: {get b() { boom(); }}, c: 1}", R"(refused {"a":{"b":[threw Error: boom]},"c":1})"},
      {"Object.defineProperty([1, 2], 0, {get() { throw 'plain'; }})", "refused [[threw plain],2]"},
      // Read by what the proxy answers: its keys, not its target's kind.
      {"new Proxy([1, 2], {})", R"({"0":1.0,"1":2.0})"},
      {"new Proxy({}, {ownKeys: () => ['x'], getOwnPropertyDescriptor: () => ({value: 7, enumerable: true, "
       "configurable: true}), get: () => 7})",
       R"({"x":7.0})"},
      // Only what the object holds itself: nothing it inherits.
      {"Object.create({inherited: 1}, {own: {value: 2, enumerable: true}})", R"({"own":2.0})"},
  };
  JsRuntime runtime;
  JSContextRef context = runtime.context();
  JSEvaluateScript(context,
                   JsString("function boom() { throw new Error('boom'); }"
                            "function revoked() { const p = Proxy.revocable({}, {}); p.revoke(); return p.proxy; }")
                       .get(),
                   nullptr, nullptr, 0, nullptr);
  for (const auto& c : cases) {
    EXPECT_EQ(converted(runtime, c.expression), c.result) << c.expression;
    JSValueRef exception = nullptr;
    JSValueRef after = JSEvaluateScript(context, JsString("'nothing pending'").get(), nullptr, nullptr, 0, &exception);
    EXPECT_TRUE(after && !exception) << c.expression;
    EXPECT_NE(JSObjectMakeError(context, 0, nullptr, nullptr), nullptr) << c.expression;
  }
}

// Several values read for one call, each with what the reader answered.
std::string readTogether(JsRuntime& runtime, ValueBudget budget, const std::vector<std::string>& expressions) {
  ValueReader reader(runtime.context(), budget);
  std::string results;
  for (const auto& expression : expressions) {
    JSValueRef value =
        JSEvaluateScript(runtime.context(), JsString("(" + expression + ")").get(), nullptr, nullptr, 0, nullptr);
    auto result = reader.value(value);
    if (!results.empty()) results += " | ";
    const auto* refused = std::get_if<RefusedValue>(&result);
    results += refused ? "refused " + refused->shown : std::get<Value>(result).dump();
  }
  return results;
}

TEST(JsValueConversion, TheValuesOfOneCallShareOneBudgetWithTextCountedByItsLength) {
  struct Case {
    std::vector<std::string> expressions;
    std::string results;
  };
  const std::string past = " (past what one call may hold)";
  const Case cases[] = {
      {{"[1, 2, 3, 4, 5]", "[6, 7, 8, 9, 10]", "[11]", "12"},
       "[1.0,2.0,3.0,4.0,5.0] | [6.0,7.0,8.0,9.0,10.0] | refused [11]" + past + " | 12.0"},
      // Refused before it is read: what it would have used is left for the next.
      {{"[1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11]", "[1, 2, 3, 4, 5, 6, 7, 8, 9, 10]"},
       "refused [1,2,3,4,5,6,7,8,9,10,11]" + past + " | [1.0,2.0,3.0,4.0,5.0,6.0,7.0,8.0,9.0,10.0]"},
      {{"'x'.repeat(15)", "'y'.repeat(5)", "'z'", "[]"},
       R"("xxxxxxxxxxxxxxx" | "yyyyy" | refused "z")" + past + " | []"},
      // Member names are text; a shared text counts wherever it is met.
      {{"{abcdefghij: 1}", "{klmnopqrst: 2}", "{u: 3}"},
       R"({"abcdefghij":1.0} | {"klmnopqrst":2.0} | refused {"u":3})" + past},
      {{"Array(3).fill('x'.repeat(7))"}, R"(refused ["xxxxxxx","xxxxxxx","xxxxxxx"])" + past},
  };
  JsRuntime runtime;
  for (const auto& c : cases) {
    EXPECT_EQ(readTogether(runtime, {.elements = 10, .textUnits = 20}, c.expressions), c.results)
        << c.expressions.front();
  }
}

// Longer than any slice the conversion works in, with a pair across the
// slices' seam and a lone half at the end.
TEST(JsValueConversion, LongTextsConvertWholeAndNeverSplitAPair) {
  JsRuntime runtime;
  constexpr size_t seam = 1 << 20;
  JSValueRef value =
      JSEvaluateScript(runtime.context(), JsString("'a'.repeat(2 ** 20 - 1) + '\\u{1F600}\\uD800b'").get(), nullptr,
                       nullptr, 0, nullptr);
  JsString string(JSValueToStringCopy(runtime.context(), value, nullptr));
  std::string utf8 = toUtf8(string.get());
  EXPECT_EQ(utf8.size(), seam - 1 + 4 + 3 + 1);
  EXPECT_EQ(utf8.substr(seam - 1), "\U0001F600\uFFFDb");
  EXPECT_EQ(toUtf8(string.get(), seam), std::string(seam - 1, 'a'));
  EXPECT_EQ(JSStringGetLength(JsString(utf8).get()), seam - 1 + 2 + 1 + 1);
}

}  // namespace
}  // namespace host
