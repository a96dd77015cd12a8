/*
 * Tests the view tree: superview links and moves between parents, refusal of cycles, insertion at
 * clamped indices, parents as sole owners, and order kept under many moves. It also checks layout
 * passes, which come only for new views or size changes, and the JSON of inspect. RecordingView
 * appends its name on each layout pass to a vector the test owns, so the order of passes across
 * views can be compared.
 */
#include "platform/uikit/view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/uikit/layer.h"

namespace uikit {
namespace {

// Records its layout passes into a shared list.
class RecordingView : public View {
 public:
  RecordingView(std::string name, std::vector<std::string>& passes) : name_(std::move(name)), passes_(passes) {}
  void layoutSubviews() override { passes_.push_back(name_); }

 private:
  std::string name_;
  // A reference, so the vector must outlive the view.
  std::vector<std::string>& passes_;
};

TEST(View, SubviewsKnowTheirSuperviewAndMoveWhenAddedElsewhere) {
  auto a = std::make_shared<View>();
  auto b = std::make_shared<View>();
  auto child = std::make_shared<View>();
  a->addSubview(child);
  EXPECT_EQ(child->superview(), a);
  // Adding to b first takes child out of a: a view has one superview.
  b->addSubview(child);
  EXPECT_EQ(child->superview(), b);
  EXPECT_TRUE(a->subviews().empty());
  ASSERT_EQ(b->subviews().size(), 1u);

  // b is child's parent, so adding it would make a cycle; the call is refused silently, and adding
  // a view to itself likewise.
  child->addSubview(b);  // an ancestor cannot become a subview
  EXPECT_TRUE(child->subviews().empty());
  child->addSubview(child);
  EXPECT_TRUE(child->subviews().empty());

  auto second = std::make_shared<View>();
  b->insertSubviewAtIndex(second, 0);
  EXPECT_EQ(b->subviews().front(), second);
  // Re-inserting an existing subview moves it rather than adding it twice, and an index past the
  // end is clamped there, so the count stays 2.
  b->insertSubviewAtIndex(second, 99);  // moves within, clamped to the end
  EXPECT_EQ(b->subviews().back(), second);
  EXPECT_EQ(b->subviews().size(), 2u);

  // Once the superview lets go and the local pointer is reset no owner is left, so the weak
  // pointer expires.
  std::weak_ptr<View> gone = child;
  child->removeFromSuperview();
  EXPECT_EQ(child->superview(), nullptr);
  child.reset();
  EXPECT_TRUE(gone.expired());
}

// Each subview is known by its tag; only the parents hold them.
TEST(View, ManySubviewsReorderedMovedAndRemovedOneByOneKeepTheirOrderAndGoWhenRemoved) {
  // Each tag equals its index in byTag, which holds raw pointers; the views are moved into parent,
  // which becomes their only owner.
  constexpr std::int64_t count = 1000;
  auto parent = std::make_shared<View>();
  auto other = std::make_shared<View>();
  std::vector<View*> byTag;
  std::vector<std::weak_ptr<View>> alive;
  for (std::int64_t tag = 0; tag < count; ++tag) {
    auto view = std::make_shared<View>();
    view->hostTag = tag;
    byTag.push_back(view.get());
    alive.push_back(view);
    parent->addSubview(std::move(view));
  }
  auto tagsOf = [](const View& view) {
    std::vector<std::int64_t> tags;
    for (const auto& subview : view.subviews()) tags.push_back(*subview->hostTag);
    return tags;
  };
  // shared_from_this needs a live owner, so take is called only for views a parent still holds.
  auto take = [&](std::int64_t tag) { return byTag[static_cast<size_t>(tag)]->shared_from_this(); };

  std::vector<std::int64_t> inParent = tagsOf(*parent);
  std::ranges::reverse(inParent);
  // Re-adding a subview moves it to the end, so adding in reverse order reverses the list: tags
  // 0,1,2 added as 2,1,0 come out 2,1,0.
  for (std::int64_t tag : inParent) parent->addSubview(take(tag));  // each again, last first
  EXPECT_EQ(tagsOf(*parent), inParent);

  std::vector<std::int64_t> inOther;
  // Every third of the 1000, positions 0, 3, 6 and on, so 334 move to other and 666 stay.
  for (size_t i = 0; i < inParent.size(); i += 3) inOther.push_back(inParent[i]);
  for (std::int64_t tag : inOther) other->addSubview(take(tag));
  std::erase_if(inParent, [&](std::int64_t tag) { return std::ranges::find(inOther, tag) != inOther.end(); });
  // Index 5 counts only the 666 subviews still present, not places emptied by the moves.
  parent->insertSubviewAtIndex(take(inOther.back()), 5);  // into the middle, past the holes the moves left
  inParent.insert(inParent.begin() + 5, inOther.back());
  inOther.pop_back();
  EXPECT_EQ(tagsOf(*parent), inParent);
  EXPECT_EQ(tagsOf(*other), inOther);

  // Parent's views go front first; then other's back half goes from its last element down: with
  // 333 left, i runs from 332 to 166, removing 167 and keeping 166.
  for (std::int64_t tag : inParent) byTag[static_cast<size_t>(tag)]->removeFromSuperview();  // front first
  for (size_t i = inOther.size(); i-- > inOther.size() / 2;) {
    byTag[static_cast<size_t>(inOther[i])]->removeFromSuperview();  // back first
  }
  inOther.resize(inOther.size() / 2);
  EXPECT_TRUE(parent->subviews().empty());
  EXPECT_EQ(tagsOf(*other), inOther);
  // Removal drops the only strong reference, so only the 166 still in other stay alive.
  EXPECT_EQ(std::ranges::count_if(alive, [](const auto& view) { return !view.expired(); }),
            static_cast<std::ptrdiff_t>(inOther.size()));
  for (std::int64_t tag : inOther) EXPECT_EQ(byTag[static_cast<size_t>(tag)]->superview(), other);
}

TEST(View, FrameSetsBoundsSizeAndASizeChangeAloneAsksForALayoutPass) {
  std::vector<std::string> passes;
  auto parent = std::make_shared<RecordingView>("parent", passes);
  auto child = std::make_shared<RecordingView>("child", passes);
  parent->addSubview(child);
  // Newly added views each need one pass, parent before child.
  parent->layoutIfNeeded();
  EXPECT_EQ(passes, (std::vector<std::string>{"parent", "child"}));  // new views lay out once, parents first

  passes.clear();
  parent->layoutIfNeeded();
  EXPECT_TRUE(passes.empty());

  // The child starts with zero size, so a move keeping that size asks for no pass.
  child->setFrame({{10, 20}, {0, 0}});  // moved, same size
  parent->layoutIfNeeded();
  EXPECT_TRUE(passes.empty());

  // The frame's size becomes the bounds size with origin 0,0, and only the resized child lays out,
  // not its superview.
  child->setFrame({{10, 20}, {100, 50}});
  EXPECT_EQ(child->bounds(), (Rect{{0, 0}, {100, 50}}));
  parent->layoutIfNeeded();
  EXPECT_EQ(passes, (std::vector<std::string>{"child"}));

  passes.clear();
  // A bounds size change carries into the frame's size while its origin 10,20 stays.
  child->setBounds({{0, 0}, {100, 60}});
  EXPECT_EQ(child->frame(), (Rect{{10, 20}, {100, 60}}));
  parent->layoutIfNeeded();
  EXPECT_EQ(passes, (std::vector<std::string>{"child"}));
}

TEST(View, SnapshotShowsLayerMaskBackgroundAndSubviews) {
  auto view = std::make_shared<View>(Rect{{1, 2}, {30, 40}});
  view->addSubview(std::make_shared<View>());
  view->backgroundColor = Color::white();
  view->hostTag = 7;
  view->nativeID = "header";
  auto mask = std::make_shared<ShapeLayer>();
  // The two rounded corners are reported by name in the snapshot.
  mask->path = BezierPath::withRoundedRect(view->bounds(), rectCornerTopLeft | rectCornerBottomRight, {10, 10});
  view->layer().mask = mask;
  view->layer().borderColor = Color::genericRGB(0, 0, 0, 0.16);
  view->layer().borderWidth = 0.5;
  // Clipping shows in the layer's JSON as masksToBounds.
  view->setClipsToBounds(true);

  auto json = view->inspect();
  EXPECT_EQ(json["class"], "UIView");
  EXPECT_EQ(json["tag"], 7);
  EXPECT_EQ(json["nativeID"], "header");
  EXPECT_EQ(json["frame"], (nlohmann::json{{"x", 1}, {"y", 2}, {"width", 30}, {"height", 40}}));
  EXPECT_EQ(json["bounds"]["x"], 0);
  EXPECT_EQ(json["backgroundColor"]["alpha"], 1);
  EXPECT_EQ(json["layer"]["borderColor"]["colorSpace"], "genericRGB");
  EXPECT_EQ(json["layer"]["borderWidth"], 0.5);
  EXPECT_EQ(json["layer"]["masksToBounds"], true);
  EXPECT_EQ(json["layer"]["mask"]["path"]["roundedCorners"], (nlohmann::json{"topLeft", "bottomRight"}));
  EXPECT_EQ(json["layer"]["mask"]["path"]["cornerRadii"], (nlohmann::json{{"width", 10}, {"height", 10}}));
  // Subviews are listed by class name only.
  EXPECT_EQ(json["subviews"], (nlohmann::json{"UIView"}));
  EXPECT_EQ(json["isFirstResponder"], false);
  EXPECT_TRUE(json["inputAccessoryView"].is_null());

  // Resetting optional fields makes their JSON values null.
  view->backgroundColor.reset();
  view->layer().mask.reset();
  EXPECT_TRUE(view->inspect()["backgroundColor"].is_null());
  EXPECT_TRUE(view->inspect()["layer"]["mask"].is_null());
}

}  // namespace
}  // namespace uikit
