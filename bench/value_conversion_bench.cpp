// Reading a bundle's values: a list answer's shape converted whole (best of
// 5), and calls of Host.ui that hand the host far more than one call may hold
// (one run each), which must be refused quickly and without the native heap
// growing past what one call's budget lets through.
#include <cstdio>
#include <memory>
#include <string>

#include "bench/support/best_seconds.h"
#include "bench/support/heap_use.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/url.h"
#include "platform/host/bridge.h"
#include "platform/host/js_value_conversion.h"
#include "platform/uikit/view.h"

namespace {

struct Case {
  const char* name;
  const char* setup;  // leaves `value` or the call's arguments in globals
  const char* call;   // run once, timed
};

const Case hostileCases[] = {
    {"40 props naming one 999,999-element array", "const list = new Array(999999).fill(0); "
                                                  "props = {}; for (let i = 0; i < 40; ++i) props['p' + i] = list;",
     "try { Host.ui.updateView(2, 'View', props); } catch (e) {}"},
    {"a command given 400 references to one 1 MB text", "args = new Array(400).fill('x'.repeat(1 << 20));",
     "try { Host.ui.dispatchViewManagerCommand(2, 'nothing', args); } catch (e) {}"},
};

void evaluate(host::JsRuntime& runtime, const std::string& script) {
  runtime.evaluate(script, foundation::URL::fileURLWithPath("/bench.js"));
}

}  // namespace

int main() {
  host::Bridge bridge(std::nullopt, {});
  auto root = std::make_shared<uikit::View>();
  bridge.uiManager()->registerRootView(1, root);
  host::JsRuntime& runtime = bridge.runtime();
  evaluate(runtime, "Host.ui.createView(2, 'View', 1, {});");

  evaluate(runtime, "value = Array.from({length: 10000}, (_, i) => ({id: i, url: 'https://example.com/' + i, "
                    "headers: {accept: '*/*', host: 'example.com'}, sizes: [i, 2 * i, 3 * i]}));");
  JSContextRef context = runtime.context();
  JSValueRef value = host::property(context, JSContextGetGlobalObject(context), "value");
  bench::resetHeapPeak();
  double seconds = bench::bestSeconds([&] { (void)host::toValue(context, value); }, 5);
  std::printf("%-52s %8.1f ms  heap peak %8.1f MB\n", "10,000 list rows converted", seconds * 1e3,
              double(bench::peakHeapBytes()) / 1e6);

  for (const auto& c : hostileCases) {
    evaluate(runtime, c.setup);
    size_t before = bench::resetHeapPeak();
    double hostile = bench::bestSeconds([&] { evaluate(runtime, c.call); }, 1);
    std::printf("%-52s %8.1f ms  heap peak %8.1f MB\n", c.name, hostile * 1e3,
                double(bench::peakHeapBytes() - before) / 1e6);
  }
  foundation::RunLoop::main().run();
  return 0;
}
