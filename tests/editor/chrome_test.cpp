/*
 * Tests the outer chrome of the code editor view: its border, rounded-corner mask, layer corner
 * radius and selection colours. The Chrome fixture gives the shared view a 300 by 120 frame and
 * runs one layout pass before each test. maskPath reads the mask's path when that mask is a shape
 * layer. Radius setters build a new mask right away from the current bounds. The editor subview's
 * frame, the layer's cornerRadius, the mask's size after a resize and the selection colours are
 * set only by a layout pass.
 */
#include <gtest/gtest.h>

#include "tests/editor/editor_view_fixture.h"

namespace editor {
namespace {

using uikit::BezierPath;
using uikit::Color;
using uikit::Rect;

class Chrome : public testing::EditorViewTest {
 protected:
  const Rect bounds{{0, 0}, {300, 120}};
  Chrome() {
    view->setFrame(bounds);
    view->layoutIfNeeded();
  }
  std::optional<BezierPath> maskPath() const {
    auto* mask = dynamic_cast<uikit::ShapeLayer*>(view->layer().mask.get());
    // Any other kind of mask, or none at all, reads as no path.
    return mask ? mask->path : std::nullopt;
  }
};

TEST_F(Chrome, ALayoutPassFillsTheViewAndSetsBorderCornersAndSelectionColours) {
  EXPECT_EQ(view->subviews()[0]->frame(), bounds);
  // With no radius set, the mask covers the whole bounds with no rounded corners and zero radii.
  EXPECT_EQ(maskPath(), BezierPath::withRoundedRect(bounds, 0, {0, 0}));
  EXPECT_EQ(view->layer().borderColor, Color::genericRGB(0, 0, 0, 0.16));
  EXPECT_EQ(view->layer().borderWidth, 0.5);
  EXPECT_EQ(view->layer().cornerRadius, 0);
  EXPECT_FALSE(view->layer().masksToBounds);
  EXPECT_EQ(view->textView().insertionPointColor, Color::systemBlue());
  EXPECT_EQ(view->textView().selectionHighlightColor, Color::systemBlue().withAlphaComponent(0.2));
  EXPECT_EQ(view->textView().selectionBarColor, Color::systemBlue());
}

TEST_F(Chrome, RadiiAndTheMaskTheyMake) {
  struct Case {
    const char* what;
    std::function<void(CodeEditorView&)> set;
    double borderRadius;
    unsigned roundedCorners;
  };
  // Each case runs on a fresh view made with a null bridge, so no earlier radius carries over. In
  // the second case the mask rounds top left and bottom right both by 10, the reported
  // borderRadius, even though bottom right was set to 4.
  const Case cases[] = {
      {"borderRadius 12", [](auto& v) { v.setBorderRadius(12); }, 12, uikit::rectCornerAllCorners},
      {"top left 10 and bottom right 4",
       [](auto& v) {
         v.setBorderTopLeftRadius(10);
         v.setBorderBottomRightRadius(4);
       },
       10, uikit::rectCornerTopLeft | uikit::rectCornerBottomRight},
      {"a negative radius is square",
       [](auto& v) {
         // The -5 leaves top right square, so only bottom left's 3 is rounded, and that 3 becomes
         // borderRadius.
         v.setBorderTopRightRadius(-5);
         v.setBorderBottomLeftRadius(3);
       },
       3, uikit::rectCornerBottomLeft},
      {"top right alone", [](auto& v) { v.setBorderTopRightRadius(7); }, 7, uikit::rectCornerTopRight},
  };
  for (const Case& c : cases) {
    auto fresh = CodeEditorView::initWithBridge(nullptr);
    fresh->setFrame(bounds);
    c.set(*fresh);
    EXPECT_EQ(fresh->borderRadius(), c.borderRadius) << c.what;
    // The mask is checked before any layout pass, so the setter itself must have made it.
    auto* mask = dynamic_cast<uikit::ShapeLayer*>(fresh->layer().mask.get());
    ASSERT_NE(mask, nullptr) << c.what;
    EXPECT_EQ(mask->path, BezierPath::withRoundedRect(bounds, c.roundedCorners, {c.borderRadius, c.borderRadius}))
        << c.what;
    // The layer's cornerRadius takes the radius only once a pass runs.
    fresh->layoutIfNeeded();
    EXPECT_EQ(fresh->layer().cornerRadius, c.borderRadius) << c.what;
  }
}

TEST_F(Chrome, EveryRadiusWriteMakesANewMask) {
  std::vector<const uikit::Layer*> masks;
  view->setBorderRadius(12);
  masks.push_back(view->layer().mask.get());
  view->setBorderTopLeftRadius(12);
  masks.push_back(view->layer().mask.get());
  // Writing the same radius again still swaps in a new mask object. setBorderRadius had already
  // given all four corners 12.
  EXPECT_NE(masks[0], masks[1]);
  EXPECT_EQ(view->borderTopLeftRadius(), 12);
  EXPECT_EQ(view->borderTopRightRadius(), 12);
  EXPECT_EQ(view->borderBottomLeftRadius(), 12);
  EXPECT_EQ(view->borderBottomRightRadius(), 12);
}

TEST_F(Chrome, AfterAResizeTheNextPassGivesTheEditorTheNewBoundsAndTheMaskTheNewSize) {
  view->setBorderRadius(8);
  Rect larger{{0, 0}, {320, 400}};
  view->setFrame(larger);
  EXPECT_EQ(maskPath()->rect, bounds);  // the mask follows at the next pass
  view->layoutIfNeeded();
  EXPECT_EQ(view->subviews()[0]->frame(), larger);
  EXPECT_EQ(maskPath(), BezierPath::withRoundedRect(larger, uikit::rectCornerAllCorners, {8, 8}));
}

TEST_F(Chrome, TheSelectionColoursReplaceAnyGivenInBetween) {
  view->textView().insertionPointColor = Color::black();
  // setNeedsLayout is needed so that layoutIfNeeded runs a pass at all. That pass puts system blue
  // back over the black.
  view->setNeedsLayout();
  view->layoutIfNeeded();
  EXPECT_EQ(view->textView().insertionPointColor, Color::systemBlue());
}

}  // namespace
}  // namespace editor
