/*
 * Drives the UI host bindings from script through a Bridge. Each test evaluates JavaScript that
 * calls Host.ui or Host.modules, runs the main run loop, and then compares three things: what
 * console.log printed, what the probe views and probe manager recorded, and what reached the
 * notification center. Host builds a temporary device, a bridge with the two probe managers, and a
 * root view inside a window registered as tag 1. Host::run captures stdout around one evaluation
 * plus a full drain of the loop, so lines printed by queued work appear after the script's own
 * lines.
 */
#include "platform/host/ui_host_bindings.h"

#include <gtest/gtest.h>

#include <any>

#include "platform/foundation/notification_center.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/url.h"
#include "platform/host/bridge.h"
#include "platform/uikit/keyboard.h"
#include "platform/uikit/window.h"
#include "tests/platform/host/probe_components.h"
#include "tests/support/temporary_device.h"

// Exported by JavaScriptCore but missing from its installed headers.
extern "C" void JSSynchronousGarbageCollectForDebugging(JSContextRef context);

namespace host {
namespace {

// A bridge with the probe components and its root view in a window.
struct Host {
  // Members are built in declaration order, so the device exists before the bridge and outlives
  // it.
  test_support::TemporaryDevice device;
  Bridge bridge{std::nullopt,
                {moduleClass<probes::ProbeViewManager>("ProbeViewManager"),
                 moduleClass<probes::ProbeFieldManager>("ProbeFieldManager")}};
  std::shared_ptr<uikit::Window> window = std::make_shared<uikit::Window>();
  std::shared_ptr<uikit::View> rootView = std::make_shared<uikit::View>();
  Host() {
    window->addSubview(rootView);
    // Tag 1 is the root under which every script below creates its views.
    bridge.uiManager()->registerRootView(1, rootView);
  }
  // Runs `script` and then the run loop; gives what was printed.
  std::string run(const std::string& script) {
    ::testing::internal::CaptureStdout();
    bridge.runtime().evaluate(script, foundation::URL::fileURLWithPath("/test.js"));
    // A non-zero result fails the test. The loop must be drained here for events, promise handlers
    // and answers queued by the script to print before capture ends.
    EXPECT_EQ(foundation::RunLoop::main().run(), 0);
    return ::testing::internal::GetCapturedStdout();
  }
};

TEST(UIHost, EventsReachTheBundleAfterTheCallThatCausedThemAndTheirFunctionsSurviveCollection) {
  Host host;
  EXPECT_EQ(host.run(R"(
    (() => {
      const heard = [];  // reachable only through the handler
      Host.ui.createView(2, 'ProbeView', 1, {onPing: (payload) => {
        heard.push(JSON.stringify(payload));
        console.log('handler', heard.join(' '));
      }});
    })();
  )"),
            "");
  // The handler closure and its `heard` array are now reachable only through what the host holds
  // for the onPing slot. Collecting here shows that the later events still find them.
  JSSynchronousGarbageCollectForDebugging(host.bridge.runtime().context());
  // The probe's setFlag fires onPing at once on the native side, yet both handler lines print
  // after the script's own lines. Events reach the bundle only once the call that caused them has
  // returned. The second handler line also shows that `heard` kept the first payload.
  EXPECT_EQ(host.run(R"(
    Host.ui.updateView(2, 'ProbeView', {flag: true});
    console.log('after updateView');
    Host.ui.updateView(2, 'ProbeView', {flag: false});
    console.log('after the second');
  )"),
            "after updateView\nafter the second\nhandler {\"flag\":true}\nhandler {\"flag\":true} {\"flag\":false}\n");
  // A null onPing empties the slot, so the flag change that follows reaches no handler and only
  // the script's own line prints.
  EXPECT_EQ(host.run("Host.ui.updateView(2, 'ProbeView', {onPing: null}); Host.ui.updateView(2, 'ProbeView', "
                     "{flag: true}); console.log('emptied');"),
            "emptied\n");
  // A view that goes while its event is queued: the call still reaches the bundle, once.
  EXPECT_EQ(host.run(R"(
    Host.ui.updateView(2, 'ProbeView', {onPing: () => console.log('late handler')});
    Host.ui.updateView(2, 'ProbeView', {flag: true});
    Host.ui.removeView(2);
  )"),
            "late handler\n");
}

// Observers count keyboard notifications. A focus change shows the keyboard through
// keyboardWillChangeFrame and hides it through keyboardWillHide.
TEST(UIHost, SimulateActsAsTheUserOnTheFocusedTextInputAndTheToolbar) {
  Host host;
  std::vector<std::string> keyboard;
  auto& center = foundation::NotificationCenter::defaultCenter();
  auto shown = center.addObserverForName(uikit::keyboardWillChangeFrameNotification, nullptr, nullptr,
                                         [&](const foundation::Notification&) { keyboard.push_back("show"); });
  auto hidden = center.addObserverForName(uikit::keyboardWillHideNotification, nullptr, nullptr,
                                          [&](const foundation::Notification&) { keyboard.push_back("hide"); });
  // Traced in order: typing before focus is refused; once focused, 'a😀\n\t' arrives as four keys
  // and deleteBackward 2 as two deletes; then a selection, the enabled tap inserting "(", and the
  // pick of index 1 inserting "}". In the fourth call each bad entry gets its own line and the
  // rest still run; tap [0,1] hits the disabled item, which prints nothing and adds no key. Tag 3
  // is a plain probe, and a bare string is not an action.
  std::string printed = host.run(R"(
    const ui = Host.ui;
    ui.createView(2, 'ProbeField', 1, {});
    ui.createView(3, 'ProbeView', 1, {});
    ui.setChildren(1, [2, 3]);
    ui.simulate(2, {type: 'x'});
    ui.simulate(2, {focus: true, type: 'a😀\n\t', deleteBackward: 2});
    ui.simulate(2, {select: [1, 2], tap: [0, 0], pick: [0, 0, 1]});
    ui.simulate(2, {tap: [0, 1], tap2: 1, pick: [0, 5, 0], deleteBackward: -1, select: [1]});
    ui.simulate(3, {focus: true, tap: [0, 0]});
    ui.simulate(2, {focus: false});
    ui.simulate(2, 'type');
  )");
  center.removeObserver(shown);
  center.removeObserver(hidden);
  EXPECT_EQ(printed,
            "Host.ui.simulate: tag 2 is not focused: the keyboard is not up\n"
            "Host.ui.simulate: tag 2 cannot do {tap2: 1}\n"
            "Host.ui.simulate: tag 2 has no toolbar entry [0,5,0]\n"
            "Host.ui.simulate: tag 2 cannot do {deleteBackward: -1}\n"
            "Host.ui.simulate: tag 2 cannot do {select: [1]}\n"
            "Host.ui.simulate: tag 3 has no text input\n"
            "Host.ui.simulate: tag 3 has no keyboard toolbar\n"
            "Host.ui.simulate: an action is an object, as {type: \"a\"}\n");
  auto& field = static_cast<probes::ProbeField&>(*host.bridge.uiManager()->viewForTag(2));
  EXPECT_EQ(field.keys, (std::vector<std::string>{"a", "😀", "\n", "\t", "<delete>", "<delete>", "(", "}"}));
  // The selection stays {1, 2} because the later {select: [1]} was refused rather than applied.
  EXPECT_EQ(field.selection, (uikit::TextRange{1, 2}));
  // Focus on tag 2 gave one show, and {focus: false} gave one hide. Tag 3's focus request showed
  // nothing.
  EXPECT_EQ(keyboard, (std::vector<std::string>{"show", "hide"}));
}

TEST(UIHost, PostKeyboardHandsTheUserInformationOnAsGiven) {
  Host host;
  std::vector<std::string> heard;
  // Reports the name, then the user information: "none" when it is absent, the Value itself when
  // it is not a dictionary, and otherwise each entry, with rectangles shown as (y, height).
  auto describe = [&](const foundation::Notification& notification) {
    std::string what = notification.name == uikit::keyboardWillHideNotification ? "hide " : "change ";
    if (!notification.userInfo.has_value()) return heard.push_back(what + "none");
    const auto* info = notification.userInfoDictionary();
    if (!info) return heard.push_back(what + std::any_cast<Value>(notification.userInfo).dump());
    for (const auto& [key, value] : *info) {
      if (const auto* rect = std::any_cast<uikit::Rect>(&value)) {
        what += key + "=rect(" + std::to_string(int(rect->origin.y)) + "," + std::to_string(int(rect->height())) + ") ";
      } else {
        what += key + "=" + std::any_cast<Value>(value).dump() + " ";
      }
    }
    heard.push_back(what);
  };
  auto& center = foundation::NotificationCenter::defaultCenter();
  auto a = center.addObserverForName(uikit::keyboardWillChangeFrameNotification, nullptr, nullptr, describe);
  auto b = center.addObserverForName(uikit::keyboardWillHideNotification, nullptr, nullptr, describe);
  // Only an endFrame carrying all four numbers becomes a rectangle under
  // UIKeyboardFrameEndUserInfoKey. A string, or an object missing height, is handed on as the
  // script's value under the same key. Other keys and a bare number pass through with numbers as
  // doubles (1 becomes 1.0). A missing argument or null means no user information. An unknown kind
  // posts nothing and prints one line.
  std::string printed = host.run(R"(
    const ui = Host.ui;
    ui.postKeyboard('willChangeFrame', {endFrame: {x: 0, y: 508, width: 390, height: 336}});
    ui.postKeyboard('willChangeFrame', {endFrame: 'tall', other: 1});
    ui.postKeyboard('willChangeFrame', {endFrame: {x: 0, y: 1, width: 2}});
    ui.postKeyboard('willChangeFrame', 5);
    ui.postKeyboard('willChangeFrame');
    ui.postKeyboard('willHide', null);
    ui.postKeyboard('willVanish', {});
  )");
  center.removeObserver(a);
  center.removeObserver(b);
  EXPECT_EQ(heard,
            (std::vector<std::string>{"change UIKeyboardFrameEndUserInfoKey=rect(508,336) ",
                                      "change UIKeyboardFrameEndUserInfoKey=\"tall\" other=1.0 ",
                                      "change UIKeyboardFrameEndUserInfoKey={\"x\":0.0,\"y\":1.0,\"width\":2.0} ",
                                      "change 5.0", "change none", "hide none"}));
  EXPECT_EQ(printed, "Host.ui.postKeyboard: the kind is \"willChangeFrame\" or \"willHide\", not \"willVanish\"\n");
}

TEST(UIHost, CallsWithArgumentsOfTheWrongKindThrowATypeError) {
  Host host;
  // Each case passes a wrong kind: a fractional tag, a non-string component, props given as an
  // array, a string tag, a non-number child, a non-list of children, a missing tag, a non-list of
  // command arguments, a NaN tag, a non-string kind, a non-function timer, and a non-function
  // root. Each throws synchronously. layout instead rejects its promise, so its line prints last.
  // The three lookups answer null for a wrong kind rather than throwing.
  EXPECT_EQ(host.run(R"(
    const ui = Host.ui;
    const cases = [
      () => ui.createView(2.5, 'ProbeView', 1, {}),
      () => ui.createView(2, 7, 1, {}),
      () => ui.createView(2, 'ProbeView', 1, [1]),
      () => ui.updateView('2', 'ProbeView', {}),
      () => ui.setChildren(1, [2, 'x']),
      () => ui.setChildren(1, 2),
      () => ui.removeView(),
      () => ui.dispatchViewManagerCommand(1, 'ping', 'x'),
      () => ui.simulate(NaN, {}),
      () => ui.postKeyboard(1, {}),
      () => setTimeout(1),
      () => Host.registerRoot('name'),
    ];
    for (const f of cases) {
      try { f(); console.log('no throw'); } catch (e) { console.log(e instanceof TypeError ? e.name : 'not one: ' + e); }
    }
    ui.layout(-1, 100).catch((e) => console.log('layout', e instanceof TypeError ? e.name : 'not one: ' + e));
    console.log(ui.measure('x'), ui.inspect(null), ui.getViewManagerConfig(3));
  )"),
            "TypeError\nTypeError\nTypeError\nTypeError\nTypeError\nTypeError\nTypeError\nTypeError\nTypeError\n"
            "TypeError\nTypeError\nTypeError\nnull null null\nlayout TypeError\n");
}

TEST(UIHost, AValueNoBridgeValueFitsIsSaidOnceAndLeavesThePropAsItWas) {
  Host host;
  // None of these values has a form the bridge can carry. These include a symbol, NaN, the
  // infinities and a BigInt; an array whose length alone is past the per-call budget; an object
  // that holds itself, shown with [Circular]; a function; and an object whose member is a
  // function, shown as [Function]. Each prints one line, and the setter is not called.
  std::string printed = host.run(R"(
    const ui = Host.ui;
    ui.createView(2, 'ProbeView', 1, {label: 'html', count: 3});
    const sparse = [];
    sparse.length = 2 ** 32 - 1;
    const selfHolding = {};
    selfHolding.a = selfHolding;
    selfHolding.b = selfHolding;
    const cases = [
      ['label', Symbol('s')], ['count', NaN], ['count', Infinity], ['count', -Infinity], ['count', 10n],
      ['label', sparse], ['label', selfHolding], ['label', () => 1], ['flag', {f() {}}],
    ];
    for (const [prop, value] of cases) ui.updateView(2, 'ProbeView', {[prop]: value});
  )");
  EXPECT_EQ(
      printed,
      "ProbeView.label: a NSString cannot be Symbol(s); the prop is not set\n"
      "ProbeView.count: a NSNumber cannot be NaN; the prop is not set\n"
      "ProbeView.count: a NSNumber cannot be Infinity; the prop is not set\n"
      "ProbeView.count: a NSNumber cannot be -Infinity; the prop is not set\n"
      "ProbeView.count: a NSNumber cannot be 10n; the prop is not set\n"
      "ProbeView.label: a NSString cannot be Array(4294967295) (past what one call may hold); the prop is not set\n"
      "ProbeView.label: a NSString cannot be {\"a\":[Circular],\"b\":[Circular]}; the prop is not set\n"
      "ProbeView.label: a NSString cannot be a function; the prop is not set\n"
      "ProbeView.flag: a BOOL cannot be {\"f\":[Function]}; the prop is not set\n");
  auto& probe = static_cast<probes::ProbeView&>(*host.bridge.uiManager()->viewForTag(2));
  // Only the two props given at creation reached the setters. Every refused update left label and
  // count as they were.
  EXPECT_EQ(probe.calls, (std::vector<std::string>{"label=html", "count=3.0"}));
}

// Getters and proxy traps run bundle code while the host reads an argument:
// what they throw refuses the argument before the call does anything, with a
// TypeError of the host's and no exception of the bundle's left pending; in
// props, only that prop is refused, and it keeps its value.
TEST(UIHost, ArgumentsWhoseReadingThrowsAreRefusedBeforeTheCallActs) {
  // Counts hides to show that a refused postKeyboard posts nothing.
  Host host;
  int hides = 0;
  auto& center = foundation::NotificationCenter::defaultCenter();
  auto hidden = center.addObserverForName(uikit::keyboardWillHideNotification, nullptr, nullptr,
                                          [&](const foundation::Notification&) { ++hides; });
  // `unreadable` fails as a whole argument: a revoked proxy, an ownKeys trap and a
  // getOwnPropertyDescriptor trap. `throwing` adds failures met only while reading inside: a get
  // trap, a getter, an array holding a revoked proxy, and a nested ownKeys trap. createView and
  // updateView see these as their props object. The other calls meet them nested inside a list or
  // object. The later updateView loop puts each throwing value in label only, next to a readable
  // count.
  std::string printed = host.run(R"(
    const ui = Host.ui;
    const boom = () => { throw new Error('boom'); };
    const revoked = () => { const p = Proxy.revocable({}, {}); p.revoke(); return p.proxy; };
    const unreadable = [revoked(), new Proxy({}, {ownKeys: boom}), new Proxy({a: 1}, {getOwnPropertyDescriptor: boom})];
    const throwing = [...unreadable, new Proxy({a: 1}, {get: boom}), {get a() { boom(); }}, [1, revoked()],
                      {a: {b: new Proxy({}, {ownKeys: boom})}}];
    ui.createView(2, 'ProbeView', 1, {label: 'html', count: 3});
    ui.createView(3, 'ProbeField', 1, {});
    ui.setChildren(1, [3]);
    ui.simulate(3, {focus: true});
    const outcome = (call) => {
      try { call(); return 'returned'; }
      catch (e) { return e instanceof TypeError && e.message.startsWith('Host.ui.') ? 'TypeError' : 'other ' + e; }
    };
    const calls = [
      ['createView', unreadable, (v) => ui.createView(4, 'ProbeView', 1, v)],
      ['updateView', unreadable, (v) => ui.updateView(2, 'ProbeView', v)],
      ['setChildren', throwing, (v) => ui.setChildren(1, [2, v])],
      ['simulate', throwing, (v) => ui.simulate(3, {type: 'a', x: v})],
      ['dispatchViewManagerCommand', throwing, (v) => ui.dispatchViewManagerCommand(2, 'ping', [v])],
      ['postKeyboard', throwing, (v) => ui.postKeyboard('willHide', {a: v})],
    ];
    for (const [name, values, call] of calls) console.log(name, values.map((v) => outcome(() => call(v))).join(' '));
    Host.modules.ProbeViewManager.ping(revoked());
    for (const v of throwing) ui.updateView(2, 'ProbeView', {label: v, count: 7});
    ui.updateView(2, 'ProbeView', {get label() { boom(); }, count: 8});
    console.log('view 4', ui.inspect(4));
    ui.dispatchViewManagerCommand(2, 'ping', []);
    ui.layout(1, 100);  // after the ping, on the same queue
  )");
  center.removeObserver(hidden);
  // The text as the JavaScript engine words a revoked proxy's TypeError. It is shown in brackets
  // where a value could not be read.
  std::string revoked =
      "[threw TypeError: Proxy has already been revoked. No more operations are allowed to be "
      "performed on it]";
  auto line = [](const std::string& shown) {
    return "ProbeView.label: a NSString cannot be " + shown + "; the prop is not set\n";
  };
  // One TypeError for each of the seven throwing values.
  std::string refusedByAll = " TypeError TypeError TypeError TypeError TypeError TypeError TypeError\n";
  EXPECT_EQ(printed,
            "createView TypeError TypeError TypeError\nupdateView TypeError TypeError TypeError\n"
            "setChildren" +
                refusedByAll + "simulate" + refusedByAll + "dispatchViewManagerCommand" + refusedByAll +
                "postKeyboard" + refusedByAll + "ProbeViewManager.ping cannot take these arguments\n" + line(revoked) +
                line("[threw Error: boom]") + line("[threw Error: boom]") + line(R"({"a":[threw Error: boom]})") +
                line(R"({"a":[threw Error: boom]})") + line("[1," + revoked + "]") +
                line(R"({"a":{"b":[threw Error: boom]}})") + line("[threw Error: boom]") + "view 4 null\n");
  // The two creation props, then count=7 once for each of the seven throwing labels, then count=8
  // from the update whose label getter threw. A refused prop does not stop the props beside it.
  std::vector<std::string> expectedCalls = {"label=html", "count=3.0"};
  expectedCalls.insert(expectedCalls.end(), 7, "count=7.0");
  expectedCalls.push_back("count=8.0");
  EXPECT_EQ(static_cast<probes::ProbeView&>(*host.bridge.uiManager()->viewForTag(2)).calls, expectedCalls);
  // The simulate calls were refused before typing, so the focused field got no keys, not even the
  // 'a' listed before the throwing entry.
  EXPECT_TRUE(static_cast<probes::ProbeField&>(*host.bridge.uiManager()->viewForTag(3)).keys.empty());
  // Every setChildren with a throwing child was refused, so the root still holds only tag 3 from
  // the earlier setChildren(1, [3]).
  EXPECT_EQ(host.rootView->subviews().size(), 1u);
  EXPECT_EQ(hides, 0);
  // Finds the probe manager instance the bridge made among its modules.
  const probes::ProbeViewManager* manager = nullptr;
  for (const auto& module : host.bridge.modules()) {
    if (auto* probe = dynamic_cast<probes::ProbeViewManager*>(module->instance.get())) manager = probe;
  }
  ASSERT_NE(manager, nullptr);
  // Only the final dispatch with an empty list pinged. The refused commands and the module call
  // with a revoked proxy never reached the manager.
  EXPECT_EQ(manager->pings.size(), 1u);
}

// The limits hold for what one call is given, all its props or arguments
// together, and text counts by its length.
TEST(UIHost, AllThePropsOrArgumentsOfOneCallShareOneBudget) {
  Host host;
  // first and second are not props of ProbeView, yet their contents count toward the budget. With
  // count that leaves no room for label ['x'], which is refused, while count=9, read before it, is
  // set. A string counts by its length, so one of 100000001 characters is refused and shown cut to
  // 299 characters and an ellipsis. Two arrays of 600000, together in one call, overflow each of
  // the three calls below, which throw.
  std::string printed = host.run(R"(
    const ui = Host.ui;
    ui.createView(2, 'ProbeView', 1, {});
    // The four props and two halves take the whole budget.
    const half = new Array(499998).fill(0);
    ui.updateView(2, 'ProbeView', {first: half, second: half, count: 9, label: ['x']});
    ui.updateView(2, 'ProbeView', {label: 'x'.repeat(100000001)});
    const outcome = (call) => {
      try { call(); return 'returned'; } catch (e) { return e instanceof TypeError ? 'TypeError' : 'other ' + e; }
    };
    const big = new Array(600000).fill(0);
    console.log(outcome(() => ui.dispatchViewManagerCommand(2, 'ping', [big, big])),
                outcome(() => ui.simulate(2, {a: big, b: big})),
                outcome(() => ui.postKeyboard('willHide', {a: [big], b: [[big]]})));
  )");
  EXPECT_EQ(printed,
            "ProbeView.label: a NSString cannot be [\"x\"] (past what one call may hold); the prop is not set\n"
            "ProbeView.label: a NSString cannot be \"" +
                std::string(299, 'x') +
                "… (past what one call may hold); the prop is not set\nTypeError TypeError TypeError\n");
  // Only count=9 got through. The over-long label strings were refused whole and never reached the
  // setter.
  EXPECT_EQ(static_cast<probes::ProbeView&>(*host.bridge.uiManager()->viewForTag(2)).calls,
            (std::vector<std::string>{"count=9.0"}));
}

TEST(UIHost, TagsArePositiveWholeNumbersAndListsAreReadByWhatTheyHold) {
  Host host;
  // Tags must be positive whole numbers below 2 ** 53, so 0, negatives, 2 ** 53 and 0.5 throw. The
  // host refuses tag 0 here although UIManager itself accepts it as a tag. A hole in a child list,
  // or a list whose length is past the budget, throws too. A symbol or BigInt nested in an
  // argument throws as well. The closing lines show removeView unregistering tag 5 and lookups of
  // unknown or zero tags answering null.
  EXPECT_EQ(host.run(R"(
    const ui = Host.ui;
    ui.createView(5, 'ProbeView', 1, {});
    const sparse = [];
    sparse.length = 2 ** 32 - 1;
    const cases = [
      () => ui.createView(0, 'ProbeView', 1, {}),
      () => ui.createView(-2, 'ProbeView', 1, {}),
      () => ui.createView(2 ** 53, 'ProbeView', 1, {}),
      () => ui.setChildren(0, [5]),
      () => ui.setChildren(1, [0]),
      () => ui.setChildren(1, [5, -5]),
      () => ui.setChildren(1, [0.5]),
      () => ui.setChildren(1, [5, , 5]),
      () => ui.setChildren(1, sparse),
      () => ui.removeView(0),
      () => ui.removeView(-1),
      () => ui.dispatchViewManagerCommand(5, 'ping', [Symbol()]),
      () => ui.simulate(5, {type: 10n}),
      () => ui.postKeyboard('willHide', sparse),
    ];
    for (const f of cases) {
      try { f(); console.log('no throw'); } catch (e) { console.log(e instanceof TypeError ? e.name : 'not one: ' + e); }
    }
    ui.setChildren(1, [5]);
    ui.removeView(5);
    console.log(ui.inspect(5), ui.measure(0));
  )"),
            "TypeError\nTypeError\nTypeError\nTypeError\nTypeError\nTypeError\nTypeError\nTypeError\nTypeError\n"
            "TypeError\nTypeError\nTypeError\nTypeError\nTypeError\nnull null\n");
  // Tag 5 was mounted on the root and then removed, so nothing is left under it.
  EXPECT_TRUE(host.rootView->subviews().empty());
}

}  // namespace
}  // namespace host
