#include <gtest/gtest.h>

#include "platform/foundation/run_loop.h"
#include "platform/host/ui_manager.h"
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

// root ─┬─ 2 View (height 30)
//       ├─ 3 View ─┬─ 4 Probe "abc"
//       │          └─ 5 Probe "ab" (height 7)
//       └─ 6 Probe "a"
TEST(LayoutThread, ColumnLayoutAtTwoWidthsWithStylesIntrinsicHeightsAndChildren) {
  Screen screen;
  screen.place(2, "View", props({{"height", 30}}));
  screen.place(3, "View");
  screen.place(4, "ProbeView", props({{"label", "abc"}}));
  screen.place(5, "ProbeView", props({{"label", "ab"}, {"height", 7}}));
  screen.place(6, "ProbeView", props({{"label", "a"}}));
  screen.ui->setChildren(root, {2, 3, 6});
  screen.ui->setChildren(3, {4, 5});

  struct Expected {
    std::int64_t tag;
    uikit::Rect frame;
  };
  screen.layout(320);
  for (auto [tag, frame] :
       {Expected{2, {{0, 0}, {320, 30}}}, Expected{3, {{0, 30}, {320, 37}}}, Expected{4, {{0, 30}, {320, 30}}},
        Expected{5, {{0, 60}, {320, 7}}}, Expected{6, {{0, 67}, {320, 10}}}}) {
    EXPECT_EQ(screen.measure(tag), frame) << tag;
  }
  EXPECT_EQ(screen.ui->viewForTag(5)->frame(), (uikit::Rect{{0, 30}, {320, 7}}));  // relative to its parent

  screen.layout(80);  // narrower: the probes double their heights
  for (auto [tag, frame] :
       {Expected{3, {{0, 30}, {80, 67}}}, Expected{4, {{0, 30}, {80, 60}}}, Expected{6, {{0, 97}, {80, 20}}}}) {
    EXPECT_EQ(screen.measure(tag), frame) << tag;
  }
  EXPECT_EQ(screen.measure(root), (uikit::Rect{{0, 0}, {80, 117}}));
  EXPECT_FALSE(ProbeNode::offLayoutThread);
  EXPECT_EQ(screen.ui->measure(99), std::nullopt);
}

TEST(LayoutThread, StepsRunOnlyForChangedPropsOrWidthAndViewsLayOutAfterFrames) {
  Screen screen;
  screen.place(2, "ProbeView", props({{"label", "ab"}}));
  screen.place(3, "ProbeView", props({{"label", "a"}}));
  screen.ui->setChildren(root, {2, 3});
  ProbeNode::steps = 0;
  screen.layout(200);
  EXPECT_EQ(ProbeNode::steps, 2);
  EXPECT_EQ(screen.probe(2).layoutPasses, 1);

  screen.layout(200);  // nothing changed
  EXPECT_EQ(ProbeNode::steps, 2);

  // A layout prop lays the root out again at its last width, without a layout call.
  screen.ui->updateView(2, props({{"label", "abcd"}}));
  EXPECT_EQ(foundation::RunLoop::main().run(), 0);
  EXPECT_EQ(ProbeNode::steps, 3);
  EXPECT_EQ(screen.measure(2), (uikit::Rect{{0, 0}, {200, 40}}));
  EXPECT_EQ(screen.measure(3), (uikit::Rect{{0, 40}, {200, 10}}));
  EXPECT_EQ(screen.probe(2).layoutPasses, 2);  // its size changed
  EXPECT_EQ(screen.probe(3).layoutPasses, 1);  // moved only

  // A view prop alone changes no layout.
  screen.ui->updateView(3, props({{"flag", false}}));
  EXPECT_EQ(foundation::RunLoop::main().run(), 0);
  EXPECT_EQ(ProbeNode::steps, 3);

  screen.layout(150);
  EXPECT_EQ(ProbeNode::steps, 5);
}

TEST(LayoutThread, AnIntrinsicSizeChangedOutsideAPassLaysTheRootOutAgainAtItsLastWidth) {
  Screen screen;
  screen.place(2, "ProbeView", props({{"label", "ab"}}));
  screen.place(3, "View");
  screen.ui->setChildren(root, {2, 3});
  auto grow = [&](double extra) {
    screen.ui->methodQueue()->async([extra] { ProbeNode::lastMade->growBy(extra); });
    EXPECT_EQ(foundation::RunLoop::main().run(), 0);
  };
  grow(5);  // never laid out: there is no last width, so nothing happens
  EXPECT_EQ(screen.ui->viewForTag(3)->frame(), uikit::Rect{});

  screen.layout(90);
  EXPECT_EQ(screen.measure(3).origin.y, 45);
  ProbeNode::steps = 0;
  grow(15);
  EXPECT_EQ(ProbeNode::steps, 0);  // its props and width are as they were
  EXPECT_EQ(screen.measure(2), (uikit::Rect{{0, 0}, {90, 55}}));
  EXPECT_EQ(screen.measure(3).origin.y, 55);
  EXPECT_EQ(screen.measure(root).size, (uikit::Size{90, 55}));
  grow(15);  // unchanged: no layout
  EXPECT_EQ(ProbeNode::steps, 0);
}

}  // namespace
}  // namespace host
