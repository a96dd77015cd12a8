/*
 * Runs JavaScript against a Bridge that exposes ProbeModule and checks what the script prints to
 * standard output. run builds the bridge and installs a global collect that forces a synchronous
 * JavaScriptCore collection. It then evaluates the script, drives the main run loop until no work
 * is left, and returns the captured output. The probe methods settle their promises directly,
 * twice, later from another thread, or never. This lets the tests check argument conversion, the
 * per-call size budget, first-settle-wins, native errors on rejection, values held across
 * collections, timer shutdown, method queue choice and view manager registration.
 */
#include "platform/host/bridge.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/foundation/run_loop.h"
#include "platform/foundation/url.h"
#include "platform/host/js_value_conversion.h"
#include "tests/platform/host/probe_components.h"

// Exported by JavaScriptCore but missing from its installed headers.
extern "C" void JSSynchronousGarbageCollectForDebugging(JSContextRef context);

namespace host {
namespace {

// A module whose methods settle in the ways a real module may.
class ProbeModule : public BridgeModule {
 public:
  // An empty name; scripts still reach the module as ProbeModule, the name run passes to
  // moduleClass.
  static std::string moduleName() { return ""; }
  static bool requiresMainQueueSetup() { return false; }

  // Each record pairs a JS name with a selector and member function. An empty name takes the
  // selector's first part, as echo shows against renamed for queueName. The selector's typed parts
  // decide how arguments are converted and what the mismatch message lists.
  std::vector<MethodRecord> methodRecords() const override {
    return {
        exportMethod("",
                     "echo:(id)value resolver:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
                     false, &ProbeModule::echo),
        exportMethod("", "settleTwice:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject", false,
                     &ProbeModule::settleTwice),
        exportMethod("", "failLater:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject", false,
                     &ProbeModule::failLater),
        exportMethod("", "forget:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject", false,
                     &ProbeModule::forget),
        exportMethod("",
                     "takes:(BOOL)flag text:(NSString *)text list:(NSArray *)list "
                     "resolver:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
                     false, &ProbeModule::takes),
        exportMethod("renamed", "queueName:(RCTPromiseResolveBlock)resolve rejecter:(RCTPromiseRejectBlock)reject",
                     false, &ProbeModule::queueName),
    };
  }

  void echo(Value value, PromiseResolveBlock resolve, PromiseRejectBlock) { resolve(value); }
  // Only the first settling call counts; the later reject and resolve are ignored, so the script
  // sees true.
  void settleTwice(PromiseResolveBlock resolve, PromiseRejectBlock reject) {
    resolve(true);
    reject(std::nullopt, std::nullopt, std::nullopt);
    resolve(false);
  }
  void failLater(PromiseResolveBlock, PromiseRejectBlock reject) {
    // Rejects from a detached thread after the method has returned, so settling off the calling
    // thread is exercised.
    std::thread([reject] {
      reject("E_CODE", "went wrong", foundation::Error{"NEVPNErrorDomain", 5, "refused"});
    }).detach();
  }
  // Drops both blocks without calling them; the run must still end.
  void forget(PromiseResolveBlock, PromiseRejectBlock) {}
  void takes(bool flag, std::optional<std::string> text, std::optional<Array> list, PromiseResolveBlock resolve,
             PromiseRejectBlock) {
    // Hands back the converted arguments so the script sees how each typed slot was filled; an
    // absent optional becomes null.
    resolve(Value::array({flag, text ? Value(*text) : Value(nullptr), list ? Value(*list) : Value(nullptr)}));
  }
  void queueName(PromiseResolveBlock resolve, PromiseRejectBlock) {
    // Reports the label of the queue it runs on, showing which queue the bridge chose.
    resolve(foundation::DispatchQueue::current()->label());
  }
};

// Same methods, but asking for main-queue setup, which methodQueueFor answers with the main queue.
class MainQueueModule : public ProbeModule {
 public:
  static bool requiresMainQueueSetup() { return true; }
};

// Runs `script` against a bridge with the probe module and gives what it printed.
std::string run(const std::string& script) {
  Bridge bridge(std::nullopt, {moduleClass<ProbeModule>("ProbeModule")});
  JsRuntime& runtime = bridge.runtime();
  // Scripts call collect to force a collection at a chosen moment.
  setProperty(runtime.context(), JSContextGetGlobalObject(runtime.context()), "collect",
              runtime.makeFunction("collect", [](JSContextRef context, const std::vector<JSValueRef>&, JSValueRef*) {
                JSSynchronousGarbageCollectForDebugging(context);
                return nullptr;
              }));
  testing::internal::CaptureStdout();
  bridge.runtime().evaluate(script, foundation::URL::fileURLWithPath("/test.js"));
  // Runs until nothing is left; a nonzero status is reported together with whatever was printed.
  int status = foundation::RunLoop::main().run();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(status, 0) << out;
  return out;
}

// Nested values come back intact. A string holding non-ASCII text and a NUL survives, with the NUL
// shown escaped by JSON.stringify.
TEST(Bridge, ValuesRoundTripAndArgumentsAreConvertedByKind) {
  EXPECT_EQ(run(R"(
    const P = Host.modules.ProbeModule;
    (async () => {
      console.log(JSON.stringify(await P.echo({a: [1, 'two', null, true]})));
      console.log(JSON.stringify(await P.takes(true, null, ['x', 3])));
      console.log(JSON.stringify(await P.takes(false, 'caf\u00e9\u0000!', null)));
    })();
  )"),
            "{\"a\":[1,\"two\",null,true]}\n[true,null,[\"x\",3]]\n[false,\"caf\u00e9\\u0000!\",null]\n");
}

// Each wrong argument list rejects with a null code and a message naming the expected and received
// kinds; 'resolved' never prints, so takes never ran.
TEST(Bridge, WrongArgumentsRejectNamingTheMethodWithoutCallingIt) {
  EXPECT_EQ(run(R"(
    const P = Host.modules.ProbeModule;
    (async () => {
      for (const args of [[], [1, null, null], [true, 5, null], [true, null, 'x', 1]]) {
        try { await P.takes(...args); console.log('resolved'); }
        catch (e) { console.log(e.code, e.message); }
      }
    })();
  )"),
            "null ProbeModule.takes expects (flag: boolean, text: string or null, list: array or null), got ()\n"
            "null ProbeModule.takes expects (flag: boolean, text: string or null, list: array or null), got (number, "
            "null, null)\n"
            "null ProbeModule.takes expects (flag: boolean, text: string or null, list: array or null), got (boolean, "
            "number, null)\n"
            "null ProbeModule.takes expects (flag: boolean, text: string or null, list: array or null), got (boolean, "
            "null, string, number)\n");
}

// One 600000-element array fits, but two in one call pass the shared budget. A throwing getter or
// proxy trap rejects the call, and the message shows the throw where it happened.
TEST(Bridge, AllArgumentsOfOneCallShareOneBudgetAndAReadThatThrowsRejectsTheCall) {
  EXPECT_EQ(run(R"(
    const P = Host.modules.ProbeModule;
    const boom = () => { throw new Error('boom'); };
    const big = new Array(600000).fill(0);
    (async () => {
      console.log((await P.echo(big)).length);
      for (const args of [[big, big], [{get a() { boom(); }}], [new Proxy({}, {ownKeys: boom})]]) {
        try { await P.echo(...args); console.log('resolved'); }
        catch (e) { console.log(e.message.endsWith('… (past what one call may hold)') || e.message.split(', got ')[1]); }
      }
    })();
  )"),
            "600000\ntrue\n{\"a\":[threw Error: boom]}\n[threw Error: boom]\n");
}

// The rejection is an Error carrying the given code and message, a null userInfo and the native
// error's domain, code and description.
TEST(Bridge, OnlyTheFirstSettlingCallCountsAndRejectionsCarryTheNativeError) {
  EXPECT_EQ(
      run(R"(
    const P = Host.modules.ProbeModule;
    (async () => {
      console.log(await P.settleTwice());
      try { await P.failLater(); } catch (e) {
        console.log(e instanceof Error, e.code, e.message, e.userInfo, JSON.stringify(e.nativeError));
      }
    })();
  )"),
      "true\ntrue E_CODE went wrong null {\"domain\":\"NEVPNErrorDomain\",\"code\":5,\"description\":\"refused\"}\n");
}

// The domain setter forces a collection partway through building the native error. Twenty pending
// echoes and a timer are also held across a collection, and every result must still arrive intact.
TEST(Bridge, WhatTheHostHoldsForTheEngineSurvivesCollections) {
  EXPECT_EQ(run(R"(
    const P = Host.modules.ProbeModule;
    // Building the native error collects while the rejection's error object is not yet handed over.
    Object.defineProperty(Object.prototype, 'domain', {
      configurable: true,
      set(value) {
        collect();
        Object.defineProperty(this, 'domain', {value, writable: true, enumerable: true, configurable: true});
      },
    });
    const fired = new Promise((resolve) => setTimeout(() => resolve('timer ' + [1, 2].join()), 1));
    const answers = [];
    for (let i = 0; i < 20; ++i) answers.push(P.echo(['a' + i, {b: i}]));
    collect();
    (async () => {
      try { await P.failLater(); } catch (e) { console.log(e.code, JSON.stringify(e.nativeError)); }
      console.log(JSON.stringify((await Promise.all(answers))[19]));
      console.log(await fired);
    })();
  )"),
            "E_CODE {\"domain\":\"NEVPNErrorDomain\",\"code\":5,\"description\":\"refused\"}\n"
            "[\"a19\",{\"b\":19}]\ntimer 1,2\n");
}

// Host.exit ends the run before the 20 ms timer, and nothing fires afterwards; an empty script
// ends with no output.
TEST(Bridge, TimersOfAFinishedRuntimeNeverFire) {
  EXPECT_EQ(run("setTimeout(() => console.log('late'), 20); Host.exit(0);"), "");
  EXPECT_EQ(run(""), "");
}

// The promise never settles and nothing prints, yet run returns, so a forgotten call does not hold
// the loop open.
TEST(Bridge, ACallWhoseBlocksAreDroppedDoesNotKeepTheRunAlive) {
  EXPECT_EQ(run("Host.modules.ProbeModule.forget().then(() => console.log('settled'));"), "");
}

TEST(Bridge, MethodQueueIsTheMainQueueOwnOrANewSerialOne) {
  EXPECT_EQ(run("Host.modules.ProbeModule.renamed().then(console.log);"), "com.facebook.react.ProbeModuleQueue\n");

  ProbeModule plain;
  // With no queue of its own, each lookup makes a new serial queue, so two lookups differ and
  // neither is main.
  auto a = methodQueueFor(moduleClass<ProbeModule>("ProbeModule"), plain);
  auto b = methodQueueFor(moduleClass<ProbeModule>("ProbeModule"), plain);
  EXPECT_NE(a, b);
  EXPECT_FALSE(a->isMain());
  // Main-queue setup yields the main queue for method calls.
  EXPECT_TRUE(methodQueueFor(moduleClass<MainQueueModule>("MainQueueModule"), plain)->isMain());

  struct OwnQueue : ProbeModule {
    std::shared_ptr<foundation::DispatchQueue> queue = foundation::DispatchQueue::makeSerial("own");
    std::shared_ptr<foundation::DispatchQueue> methodQueue() const override { return queue; }
  } own;
  // A queue the module supplies is used as given.
  EXPECT_EQ(methodQueueFor(moduleClass<ProbeModule>("ProbeModule"), own), own.queue);
}

// A probe view manager asking for main-queue setup, to show its methods still run on the layout
// queue.
class MainSetUpProbeViewManager : public probes::ProbeViewManager {
 public:
  static bool requiresMainQueueSetup() { return true; }
};

TEST(Bridge, ViewManagersAreModulesWhoseMethodsQueueOnTheLayoutQueueWithoutAPromise) {
  Bridge bridge(std::nullopt, {moduleClass<MainSetUpProbeViewManager>("ProbeViewManager")});
  ModuleData* data = nullptr;
  for (const auto& module : bridge.modules()) {
    if (module->moduleClass.exportedName() == "ProbeViewManager") data = module.get();
  }
  ASSERT_NE(data, nullptr);
  // The bridge stored itself on the instance and registered it with the UI manager under
  // ProbeView, beside the host's built-in View manager.
  auto& manager = static_cast<MainSetUpProbeViewManager&>(*data->instance);
  EXPECT_EQ(manager.bridge(), &bridge);
  EXPECT_EQ(bridge.uiManager()->viewManager("ProbeView"), &manager);
  EXPECT_NE(bridge.uiManager()->viewManager("View"), nullptr);  // the host's own

  ::testing::internal::CaptureStdout();
  // View manager methods return undefined rather than a promise. The numeric ping is queued, while
  // 'five' cannot be converted, so an error prints instead of a call.
  bridge.runtime().evaluate(R"(
    const M = Host.modules.ProbeViewManager;
    console.log(typeof M.ping(5), typeof Host.modules.ViewManager);
    M.ping('five');
  )",
                            foundation::URL::fileURLWithPath("/test.js"));
  // Running the loop lets the queued ping run on the layout queue before the run ends.
  EXPECT_EQ(foundation::RunLoop::main().run(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "undefined object\nProbeViewManager.ping cannot take these arguments\n");
  // Main-queue set-up leaves the methods on the layout queue.
  EXPECT_EQ(manager.pings, (std::vector<std::string>{"5@com.facebook.react.ShadowQueue"}));
}

}  // namespace
}  // namespace host
