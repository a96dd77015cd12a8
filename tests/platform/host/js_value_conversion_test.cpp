#include "platform/host/js_value_conversion.h"

#include <gtest/gtest.h>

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
      {"(() => { const a = []; a.length = 2 ** 32 - 1; return a; })()", "refused Array(4294967295)"},
      {"(() => { const a = []; a.length = 1000001; return {list: a}; })()", R"(refused {"list":Array(1000001)})"},
      {"(() => { const o = {}; o.a = o; o.b = o; return o; })()", R"(refused {"a":[Circular],"b":[Circular]})"},
      {"(() => { const a = [1]; a.push(a); return a; })()", "refused [1,[Circular]]"},
      {"(() => { let v = 0; for (let i = 0; i < 64; ++i) v = [v]; return v; })()",
       "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[0.0]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
       "]]]]]]]]]]]]]]]]]]]]"},
      {"(() => { let v = 0; for (let i = 0; i < 65; ++i) v = [v]; return v; })()",
       "refused [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[…]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
       "]]]]]]]]]]]]]]]]]]]]]"},
  };
  JsRuntime runtime;
  for (const auto& c : cases) EXPECT_EQ(converted(runtime, c.expression), c.result) << c.expression;
  // Shared but acyclic, with more elements along its paths than the limit
  // (1,000 under each of 1,001 elements), though it holds only two arrays:
  // refused, and its line cut short.
  std::string shared = converted(runtime, "(() => { const row = new Array(1000).fill(0); "
                                          "return new Array(1001).fill(row); })()");
  EXPECT_TRUE(shared.starts_with("refused [[0,0,0,")) << shared;
  EXPECT_TRUE(shared.ends_with("0,…")) << shared;
  EXPECT_EQ(shared.size(), std::string("refused ").size() + 300 + std::string("…").size());
}

}  // namespace
}  // namespace host
