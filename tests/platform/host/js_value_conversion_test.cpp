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

}  // namespace
}  // namespace host
