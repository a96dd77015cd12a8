/*
 * Exercises UIManager directly through the Screen fixture, with the test's thread as the main
 * thread. Covers props reaching setters or being refused, event slots, creation and removal,
 * reordering with layout nodes following, cycles, a very deep chain, teardown while layouts wait,
 * root and nativeID lookup, commands on the layout queue, and the config a component reports. Most
 * tests call the manager, drain the main run loop so that queued work runs, and then compare the
 * probe view's recorded calls, its superviews, or the absolute frames that measure answers.
 */
#include "platform/host/ui_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>

#include "platform/foundation/run_loop.h"
#include "platform/uikit/window.h"
#include "tests/platform/host/probe_components.h"
#include "tests/platform/host/screen.h"

namespace host {
namespace {

using probes::ProbeNode;
using probes::ProbeView;
using probes::ProbeViewManager;

using fixtures::props;
using fixtures::root;
using fixtures::Screen;

TEST(UIManager, PropsReachTheirSettersInOrderAndNullResetsToTheDefault) {
  Screen screen;
  testing::internal::CaptureStdout();
  // Props are applied in the order given. The unknown prop is skipped with no line. The second
  // flag, "yes", is refused and leaves false in place. A null radius becomes 0, and 80.9 reaches
  // the setter unrounded.
  screen.place(2, "ProbeView",
               props({{"label", "html"},
                      {"flag", false},
                      {"count", 80.9},
                      {"unknown", 1},
                      {"limit", 3},
                      {"flag", "yes"},
                      {"borderRadius", 12},
                      {"borderTopLeftRadius", nullptr}}));
  // Null resets each prop to the default its entry declares: flag true, count 80, label "json".
  // limit declares none, so its setter gets an empty optional.
  screen.ui->updateView(2, props({{"flag", nullptr}, {"count", nullptr}, {"limit", nullptr}, {"label", nullptr}}));
  // Captured before the run loop runs, so the refusal line is printed during the calls themselves.
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(foundation::RunLoop::main().run(), 0);
  auto& view = screen.probe(2);
  EXPECT_EQ(view.calls,
            (std::vector<std::string>{"label=html", "flag=false", "count=80.9", "limit=3", "borderRadius=12",
                                      "topLeft=0", "flag=true", "count=80", "limit=none", "label=json"}));
  EXPECT_FALSE(view.offMain);
  EXPECT_EQ(printed, "ProbeView.flag: a BOOL cannot be \"yes\"; the prop is not set\n");
  // The label, a layout prop too, also reached the ProbeNode, and did so only on the layout queue.
  EXPECT_FALSE(ProbeNode::offLayoutThread);
}

TEST(UIManager, WrongKindsAreRefusedWithOneLineEach) {
  struct Case {
    const char* prop;
    Value value;
    const char* line;
  };
  const Case cases[] = {
      {"flag", 1, "ProbeView.flag: a BOOL cannot be 1; the prop is not set\n"},
      {"count", "80", "ProbeView.count: a NSNumber cannot be \"80\"; the prop is not set\n"},
      {"label", false, "ProbeView.label: a NSString cannot be false; the prop is not set\n"},  // both tables: one line
      {"onPing", "f", "ProbeView.onPing: a RCTBubblingEventBlock cannot be \"f\"; the prop is not set\n"},
      {"borderRadius", "12", "ProbeView.borderRadius: a CGFloat cannot be \"12\"; the prop is not set\n"},
      {"nativeID", 5, "ProbeView.nativeID: a NSString cannot be 5; the prop is not set\n"},
  };
  Screen screen;
  screen.place(2, "ProbeView");
  for (const auto& c : cases) {
    testing::internal::CaptureStdout();
    screen.ui->updateView(2, props({{c.prop, c.value}}));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.line) << c.prop;
  }
  EXPECT_EQ(foundation::RunLoop::main().run(), 0);
  // No setter ran for any refused value.
  EXPECT_TRUE(screen.probe(2).calls.empty());
}

TEST(UIManager, EventSlotsTakeABlockAndNullEmptiesThem) {
  Screen screen;
  screen.place(2, "ProbeView");
  std::vector<Value> heard;
  // A block handed in directly as a RawProp fills the event slot. The probe's call then reaches
  // `heard` synchronously.
  screen.ui->updateView(2, {{"onPing", RawProp(EventBlock([&](Value payload) { heard.push_back(payload); }))}});
  screen.probe(2).onPing({{"n", 1}});
  screen.ui->updateView(2, props({{"onPing", nullptr}}));
  EXPECT_EQ(screen.probe(2).calls, (std::vector<std::string>{"onPing=set", "onPing=empty"}));
  EXPECT_EQ(heard, (std::vector<Value>{{{"n", 1}}}));
  EXPECT_EQ(foundation::RunLoop::main().run(), 0);
}

TEST(UIManager, CreateRefusesUnknownComponentsAndTagsInUse) {
  Screen screen;
  EXPECT_EQ(screen.ui->createView(2, "Nothing", root, {}), UIManager::CreateResult::unknownComponent);
  EXPECT_EQ(screen.ui->createView(2, "View", root, {}), UIManager::CreateResult::created);
  // A tag already in use is refused whatever the component. The root tag counts as in use, though
  // it has no component name.
  EXPECT_EQ(screen.ui->createView(2, "ProbeView", root, {}), UIManager::CreateResult::tagInUse);
  EXPECT_EQ(screen.ui->createView(root, "View", root, {}), UIManager::CreateResult::tagInUse);
  EXPECT_EQ(screen.ui->componentForTag(2), "View");
  EXPECT_EQ(screen.ui->componentForTag(root), std::nullopt);
  EXPECT_EQ(foundation::RunLoop::main().run(), 0);
}

TEST(UIManager, RemovingAViewUnregistersItsSubtreeAndRootsStay) {
  Screen screen;
  screen.place(2, "View");
  screen.place(3, "View");
  screen.place(4, "ProbeView");
  screen.place(5, "View");
  screen.ui->setChildren(root, {2, 5});
  screen.ui->setChildren(2, {3});
  screen.ui->setChildren(3, {4});
  // A weak pointer expires only once every hold on the view has gone, so it shows the manager
  // dropped the whole subtree.
  std::weak_ptr<uikit::View> probe = screen.ui->viewForTag(4);
  screen.ui->removeView(2);
  for (std::int64_t tag : {2, 3, 4}) EXPECT_EQ(screen.ui->viewForTag(tag), nullptr) << tag;
  EXPECT_TRUE(probe.expired());
  EXPECT_EQ(screen.rootView->subviews().size(), 1u);
  testing::internal::CaptureStdout();
  // The root stays and one line is printed. An unknown tag is ignored silently.
  screen.ui->removeView(root);
  screen.ui->removeView(99);  // unknown: nothing
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Host.ui.removeView: 1 is a root tag; root views stay\n");
  EXPECT_EQ(screen.ui->viewForTag(root), screen.rootView);
  screen.layout(200);  // the node tree followed: only 5 is left under the root
  // Tag 5 is a plain view with no height, now first under the root, so it sits at y 0 with height
  // 0.
  EXPECT_EQ(screen.measure(5), (uikit::Rect{{0, 0}, {200, 0}}));
}

TEST(UIManager, ChildrenThatStayKeepTheirPlaceAndFocusWhenSiblingsChange) {
  probes::ProbeFieldManager fields;
  Screen screen;
  screen.ui->registerViewManager("ProbeField", fields);
  auto window = std::make_shared<uikit::Window>();
  window->addSubview(screen.rootView);
  screen.place(2, "ProbeField");
  screen.place(3, "View");
  screen.ui->setChildren(root, {2});
  auto field = screen.ui->viewForTag(2);
  // The field accepts focus here inside the window. The point is that reordering keeps that focus.
  ASSERT_TRUE(field->becomeFirstResponder());

  // Tag 2 stays a child while moving behind 3. It stays first responder, and the subviews follow
  // the new order.
  screen.ui->setChildren(root, {3, 2});
  EXPECT_TRUE(field->isFirstResponder());
  ASSERT_EQ(screen.rootView->subviews().size(), 2u);
  EXPECT_EQ(screen.rootView->subviews()[0], screen.ui->viewForTag(3));
  EXPECT_EQ(screen.rootView->subviews()[1], field);

  // Dropping the field from the children detaches it, and it loses focus.
  screen.ui->setChildren(root, {3});
  EXPECT_FALSE(field->isFirstResponder());
  EXPECT_EQ(field->superview(), nullptr);
}

TEST(UIManager, NestingRefusesEveryCycleAndAChildGivenTwiceCountsOnce) {
  Screen screen;
  // Tag 0 is a tag like any other here: "no parent" is not a tag.
  for (std::int64_t tag : {0, 5, 6}) screen.place(tag, "View");
  // Each call below that would close a loop is refused. setChildren(5, {0}) is refused because 0
  // is already 5's parent. In {6, 6, 5}, the second 6 is dropped and 5 is refused as its own
  // child. setChildren(6, {0}) is refused because 0 is above 6.
  screen.ui->setChildren(0, {5});
  screen.ui->setChildren(5, {0});  // through a view that has no parent
  screen.ui->setChildren(5, {6, 6, 5});
  screen.ui->setChildren(6, {0});
  screen.ui->setChildren(root, {0});
  EXPECT_EQ(screen.ui->viewForTag(0)->superview(), screen.rootView);
  EXPECT_EQ(screen.ui->viewForTag(5)->superview(), screen.ui->viewForTag(0));
  EXPECT_EQ(screen.ui->viewForTag(5)->subviews(), (std::vector<std::shared_ptr<uikit::View>>{screen.ui->viewForTag(6)}));
  EXPECT_TRUE(screen.ui->viewForTag(6)->subviews().empty());
  // Laying out finishes, so the refused cycles never reached the node tree.
  screen.layout(100);
  screen.ui->removeView(5);
  // Removing 5 takes 6 with it, and removing 0 leaves the root empty.
  screen.ui->removeView(0);
  for (std::int64_t tag : {0, 5, 6}) EXPECT_EQ(screen.ui->viewForTag(tag), nullptr) << tag;
  EXPECT_TRUE(screen.rootView->subviews().empty());
}

TEST(UIManager, AChainDeeperThanAnyStackIsLaidOutAndRemoved) {
  constexpr std::int64_t depth = 100'000;
  Screen screen;
  std::vector<std::weak_ptr<uikit::View>> views;
  for (std::int64_t tag = 2; tag < 2 + depth; ++tag) {
    screen.place(tag, "ProbeView", props({{"height", 1}}));
    views.push_back(screen.ui->viewForTag(tag));
  }
  // The upper half nested from the top down under the root, the lower half
  // from the bottom up (as a bundle mounts a tree), then the two joined.
  constexpr std::int64_t middle = 1 + depth / 2;
  screen.ui->setChildren(root, {2});
  for (std::int64_t tag = 2; tag < middle; ++tag) screen.ui->setChildren(tag, {tag + 1});
  for (std::int64_t tag = depth; tag > middle; --tag) screen.ui->setChildren(tag, {tag + 1});
  screen.ui->setChildren(middle, {middle + 1});
  // Tag 2 is the top of the chain holding 100001, so making 2 its child is refused.
  screen.ui->setChildren(depth + 1, {2});  // a cycle through the whole chain
  screen.layout(50);
  // Each child sits at the top of its parent, so the deepest view is at y 0, one point high. It
  // was laid out once and has no children.
  EXPECT_EQ(screen.measure(1 + depth), (uikit::Rect{{0, 0}, {50, 1}}));
  EXPECT_EQ(screen.probe(1 + depth).layoutPasses, 1);
  EXPECT_TRUE(screen.probe(1 + depth).subviews().empty());
  screen.ui->removeView(2);
  // Removing the top of the chain frees all 100000 views.
  EXPECT_EQ(std::ranges::count_if(views, [](const auto& view) { return !view.expired(); }), 0);
  EXPECT_TRUE(screen.rootView->subviews().empty());
  screen.layout(50);  // the node tree went too
  EXPECT_EQ(screen.measure(root), (uikit::Rect{{0, 0}, {50, 0}}));
}

// Children one point high each: their places in the column show that the
// layout nodes followed the views.
TEST(UIManager, ManyChildrenReorderedMovedAndRemovedOneByOneFollowInViewsAndNodes) {
  constexpr std::int64_t count = 1000;
  constexpr std::int64_t column = 2;  // a view at the end of the root's children
  Screen screen;
  screen.place(column, "View");
  std::vector<std::int64_t> inRoot;
  std::vector<std::weak_ptr<uikit::View>> alive;
  for (std::int64_t tag = 10; tag < 10 + count; ++tag) {
    screen.place(tag, "ProbeView", props({{"height", 1}}));
    inRoot.push_back(tag);
    alive.push_back(screen.ui->viewForTag(tag));
  }
  std::vector<std::int64_t> inColumn;
  // Lays out at width 100 and compares the subview order of the root and the column with the
  // expected lists. It then checks that each one-point child sits at the next y: the root's
  // children first, then the column, whose children continue below it. Finally it checks that
  // exactly the listed views are still alive.
  auto expectPlaces = [&](const char* step) {
    screen.layout(100);
    for (auto [parent, tags] : {std::pair{root, &inRoot}, std::pair{column, &inColumn}}) {
      std::vector<std::int64_t> shown;
      for (const auto& view : screen.ui->viewForTag(parent)->subviews()) shown.push_back(*view->hostTag);
      // The column is always the root's last child.
      if (parent == root) shown.pop_back();  // the column
      EXPECT_EQ(shown, *tags) << step;
    }
    double y = 0;
    for (std::int64_t tag : inRoot) EXPECT_EQ(screen.measure(tag).origin.y, y++) << step << " " << tag;
    EXPECT_EQ(screen.measure(column).origin.y, y) << step;
    for (std::int64_t tag : inColumn) EXPECT_EQ(screen.measure(tag).origin.y, y++) << step << " " << tag;
    EXPECT_EQ(std::ranges::count_if(alive, [](const auto& view) { return !view.expired(); }),
              static_cast<std::ptrdiff_t>(inRoot.size() + inColumn.size()))
        << step;
  };
  auto withColumn = [&] {
    auto tags = inRoot;
    tags.push_back(column);
    return tags;
  };

  screen.ui->setChildren(root, withColumn());
  expectPlaces("placed");
  std::ranges::reverse(inRoot);
  screen.ui->setChildren(root, withColumn());
  expectPlaces("reversed");
  // Every other tag of the reversed list, taken from index 0, moves into the column: 500 of the
  // 1000.
  for (size_t i = 0; i < inRoot.size(); i += 2) inColumn.push_back(inRoot[i]);
  std::erase_if(inRoot, [&](std::int64_t tag) { return std::ranges::find(inColumn, tag) != inColumn.end(); });
  // The root's own children are not set again here.
  screen.ui->setChildren(column, inColumn);  // each leaves the root for the column
  expectPlaces("moved");
  for (std::int64_t tag : inRoot) screen.ui->removeView(tag);  // front first
  inRoot.clear();
  // Runs from index 499 down to 250, removing the back half of the column from the back and
  // leaving 250.
  for (size_t i = inColumn.size(); i-- > inColumn.size() / 2;) screen.ui->removeView(inColumn[i]);  // back first
  inColumn.resize(inColumn.size() / 2);
  expectPlaces("removed");
}

// The manager goes while blocks for a layout wait on its queue, which the
// bridge's view-manager modules keep; what ran before the reset may have
// queued more behind it, and a node held elsewhere may change its size.
TEST(UIManager, GoingWithLayoutsPendingLeavesNothingThatReachesIt) {
  // Keeps every layout node it makes, so nodes outlive the manager and can change size after it is
  // gone.
  struct KeepingManager : ProbeViewManager {
    std::vector<std::shared_ptr<ShadowView>> nodes;  // on the layout thread
    std::shared_ptr<ShadowView> shadowView() override { return nodes.emplace_back(ProbeViewManager::shadowView()); }
  };
  // Repeated rounds vary how the teardown and the queued blocks interleave.
  for (int round = 0; round < 20; ++round) {
    KeepingManager keeping;
    std::shared_ptr<foundation::DispatchQueue> queue;
    {
      Screen screen;
      screen.ui->registerViewManager("Keeping", keeping);
      screen.place(2, "Keeping", props({{"label", "ab"}}));
      screen.ui->setChildren(root, {2});
      screen.layout(100);
      queue = screen.ui->methodQueue();
      std::weak_ptr<UIManager> going = screen.ui;
      // Holds only a weak pointer, so the spinning block does not keep the manager alive. The
      // update below queues behind it and runs while the screen is torn down.
      queue->async([going] {
        while (!going.expired()) std::this_thread::yield();  // the updates below run as the manager goes
      });
      screen.ui->updateView(2, props({{"label", "abc"}}));  // a layout prop: a relayout follows
    }
    std::promise<void> drained;
    // growBy sets an intrinsic size outside a pass, which would otherwise lay the root out again.
    // The nodes must not reach the manager that is gone. Clearing them on this queue releases them
    // there.
    queue->async([&] {
      for (auto& node : keeping.nodes) static_cast<ProbeNode&>(*node).growBy(5);
      keeping.nodes.clear();
      drained.set_value();
    });
    // Waits for the layout queue to finish before draining the main loop, so any main-queue work
    // queued by the teardown gets run.
    drained.get_future().wait();
    EXPECT_EQ(foundation::RunLoop::main().run(), 0);
  }
}

TEST(UIManager, RootViewIsAnsweredLaterOnTheMainQueueAndNativeIDsAreFoundWithinARoot) {
  Screen screen;
  auto otherRoot = std::make_shared<uikit::View>();
  screen.ui->registerRootView(11, otherRoot);
  screen.place(2, "View", props({{"nativeID", "bar"}}));
  screen.place(3, "ProbeView", props({{"nativeID", "editor"}}));
  ASSERT_EQ(screen.ui->createView(12, "View", 11, props({{"nativeID", "bar"}})), UIManager::CreateResult::created);
  screen.ui->setChildren(root, {2});
  screen.ui->setChildren(2, {3});
  screen.ui->setChildren(11, {12});
  // A nativeID is looked up only under the given root, so "bar" finds tag 2 under root 1 and tag
  // 12 under root 11.
  EXPECT_EQ(screen.ui->viewForNativeID("bar", root), screen.ui->viewForTag(2));
  EXPECT_EQ(screen.ui->viewForNativeID("bar", 11), screen.ui->viewForTag(12));
  EXPECT_EQ(screen.ui->viewForNativeID("editor", 11), nullptr);
  // Tag 3 is not registered as a root, so the search finds nothing even though 3 is not "bar".
  EXPECT_EQ(screen.ui->viewForNativeID("bar", 3), nullptr);  // not a root tag

  std::vector<std::shared_ptr<uikit::View>> answers;
  screen.ui->rootViewForTag(3, [&](std::shared_ptr<uikit::View> view) { answers.push_back(view); });
  screen.ui->rootViewForTag(12, [&](std::shared_ptr<uikit::View> view) { answers.push_back(view); });
  screen.ui->rootViewForTag(99, [&](std::shared_ptr<uikit::View> view) { answers.push_back(view); });
  // rootViewForTag answers only later on the main queue. The answers arrive in call order, and an
  // unknown tag is answered with nullptr.
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(foundation::RunLoop::main().run(), 0);
  EXPECT_EQ(answers, (std::vector<std::shared_ptr<uikit::View>>{screen.rootView, otherRoot, nullptr}));
}

TEST(UIManager, CommandsAreQueuedOnTheLayoutQueueWithTheTagFirst) {
  Screen screen;
  screen.place(2, "ProbeView");
  screen.place(3, "View");
  testing::internal::CaptureStdout();
  // Of these calls, only the first reaches the manager. The unknown tag is ignored silently. An
  // unknown command, a component with no commands, and an extra argument each print one line.
  screen.ui->dispatchViewManagerCommand(2, "ping", {});
  screen.ui->dispatchViewManagerCommand(99, "ping", {});  // unknown tag: nothing
  screen.ui->dispatchViewManagerCommand(2, "pong", {});
  screen.ui->dispatchViewManagerCommand(3, "ping", {});
  screen.ui->dispatchViewManagerCommand(2, "ping", {"extra"});
  EXPECT_EQ(foundation::RunLoop::main().run(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "Host.ui.dispatchViewManagerCommand: ProbeView has no command \"pong\"\n"
            "Host.ui.dispatchViewManagerCommand: View has no command \"ping\"\n"
            "Host.ui.dispatchViewManagerCommand: ProbeView.ping cannot take these arguments\n");
  // The ping ran on the layout queue with the view's tag as its first argument.
  EXPECT_EQ(screen.probes.pings, (std::vector<std::string>{"2@com.facebook.react.ShadowQueue"}));
}

TEST(UIManager, ConfigListsTheComponentsOwnEntriesInOrder) {
  Screen screen;
  // Only the probe's own entries appear, in declared order. Event blocks are listed under events
  // rather than view props, and manager methods under commands by the selector's first label. The
  // inherited borderRadius is absent here but present in View's config below.
  EXPECT_EQ(screen.ui->viewManagerConfig("ProbeView").dump(),
            R"({"viewProps":{"flag":"BOOL","count":"NSNumber","limit":"NSNumber","label":"NSString"},)"
            R"("layoutProps":{"label":"NSString"},"events":["onPing"],"commands":["ping"]})");
  EXPECT_EQ(screen.ui->viewManagerConfig("View")["viewProps"]["borderRadius"], "CGFloat");
  EXPECT_EQ(screen.ui->viewManagerConfig("View")["layoutProps"], (Value{{"height", "CGFloat"}}));
  EXPECT_TRUE(screen.ui->viewManagerConfig("Nothing").is_null());
}

TEST(ComponentName, IsTheModuleNameWithoutATrailingManager) {
  // Only a trailing "Manager" with a name before it is dropped. "Manager" alone and
  // "ManagerOfThings" stay as they are.
  const std::pair<const char*, const char*> cases[] = {{"CodeEditorTextViewManager", "CodeEditorTextView"},
                                                       {"ViewManager", "View"},
                                                       {"Manager", "Manager"},
                                                       {"Plain", "Plain"},
                                                       {"ManagerOfThings", "ManagerOfThings"}};
  for (auto [module, component] : cases) EXPECT_EQ(componentNameForModule(module), component) << module;
}

}  // namespace
}  // namespace host
