/*
 * Tests the JavaScript runtime's timers under a TestClock, so time moves only when the test
 * advances it. RecordingRuntime installs a global record that turns its argument into display text
 * and keeps it, letting scripts report back to C++. Each test evaluates a script, advances the
 * clock, drives the main run loop and compares what was recorded.
 */
#include "platform/host/js_runtime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/foundation/monotonic_clock.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/url.h"
#include "platform/host/js_value_conversion.h"

namespace host {
namespace {

using std::chrono::milliseconds;

// A runtime whose global `record(value)` keeps what it was given.
struct RecordingRuntime {
  JsRuntime runtime;
  std::vector<std::string> recorded;

  // The lambda captures this, so a RecordingRuntime must stay where it was built for as long as
  // scripts may call record.
  RecordingRuntime() {
    setProperty(runtime.context(), JSContextGetGlobalObject(runtime.context()), "record",
                runtime.makeFunction(
                    "record", [this](JSContextRef context, const std::vector<JSValueRef>& arguments, JSValueRef*) {
                      // A call with no argument records an empty string.
                      recorded.push_back(arguments.empty() ? "" : toDisplayString(context, arguments[0]));
                      return nullptr;
                    }));
  }
  void evaluate(const std::string& script) {
    ASSERT_TRUE(runtime.evaluate(script, foundation::URL::fileURLWithPath("/test.js")));
  }
};

// Under a test clock, so that the longest delay is checked without waiting for it.
TEST(JsRuntime, TimerDelaysAreTakenAsBrowsersTakeThemAndNeverOverflow) {
  struct Case {
    const char* delay;
    milliseconds scheduled;
  };
  // The delay is converted to a number, reduced modulo 2^32 and read as a signed 32-bit value;
  // negatives, NaN and infinities give 0. For example, 2^32 + 5.9 truncates to 5.
  const Case cases[] = {
      {"1e13", milliseconds(1316134912)},  // 1e13 modulo 2^32
      {"1e300", milliseconds(0)},          // a multiple of 2^32
      {"Infinity", milliseconds(0)},
      {"-Infinity", milliseconds(0)},
      {"-1", milliseconds(0)},
      {"NaN", milliseconds(0)},
      {"2 ** 31 - 1", milliseconds(2147483647)},
      {"2 ** 31", milliseconds(0)},  // wraps to -2^31
      {"2 ** 32 + 5.9", milliseconds(5)},
      {"'25'", milliseconds(25)},
      {"undefined", milliseconds(0)},
  };
  foundation::TestClock clock;
  for (const auto& c : cases) {
    RecordingRuntime js;
    js.evaluate(std::string("setTimeout(() => record('fired'), ") + c.delay + ");");
    // For a positive delay, check that it has not fired 1 ms early and then that it fires exactly
    // at the delay.
    if (c.scheduled > milliseconds(0)) {
      EXPECT_EQ(foundation::RunLoop::main().run(), 0);
      clock.advance(c.scheduled - milliseconds(1));
      EXPECT_EQ(foundation::RunLoop::main().run(), 0);
      EXPECT_TRUE(js.recorded.empty()) << c.delay;
      clock.advance(milliseconds(1));
    }
    // A zero delay fires on the first run with no advance.
    EXPECT_EQ(foundation::RunLoop::main().run(), 0);
    EXPECT_EQ(js.recorded, std::vector<std::string>{"fired"}) << c.delay;
  }
}

TEST(JsRuntime, ADelayWhoseConversionThrowsThrowsFromSetTimeoutAndSetsNoTimer) {
  foundation::TestClock clock;
  RecordingRuntime js;
  js.evaluate(R"(
    try { setTimeout(() => record('fired'), {valueOf() { throw 'thrown'; }}); } catch (e) { record(e); }
    try { setTimeout(() => record('fired'), Symbol()); } catch (e) { record(e instanceof TypeError); }
  )");
  // Thirty days pass, so any timer that had been set would fire; none does, and only the two
  // caught values are recorded.
  clock.advance(std::chrono::hours(24 * 30));
  EXPECT_EQ(foundation::RunLoop::main().run(), 0);
  EXPECT_EQ(js.recorded, (std::vector<std::string>{"thrown", "true"}));
}

TEST(JsRuntime, ClearTimeoutClearsOnlyTheTimerItsWholeNumberNames) {
  foundation::TestClock clock;
  RecordingRuntime js;
  // Fractional, negative, NaN, infinite and huge ids clear nothing, so 'kept' still fires; only
  // the exact id returned by setTimeout clears its timer.
  js.evaluate(R"(
    const kept = setTimeout(() => record('kept'), 5);
    for (const id of [kept + 0.5, kept - 0.5, -1, NaN, Infinity, 1e300]) clearTimeout(id);
    clearTimeout(setTimeout(() => record('cleared'), 5));
  )");
  clock.advance(milliseconds(5));
  EXPECT_EQ(foundation::RunLoop::main().run(), 0);
  EXPECT_EQ(js.recorded, std::vector<std::string>{"kept"});
}

}  // namespace
}  // namespace host
