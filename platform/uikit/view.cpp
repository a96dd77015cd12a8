/*
 * Implements the view hierarchy: superviews own subview lists, subviews point back weakly, and
 * this file handles layout passes, first-responder changes and inspection. Hierarchy edits keep
 * the window's first responder consistent by resigning it when its subtree leaves. First-responder
 * changes go through the Window, which logs them and drives the keyboard. Deep hierarchies are
 * walked with explicit stacks for layout, text-input search and destruction instead of recursion.
 */
#include "platform/uikit/view.h"

#include <algorithm>
#include <optional>
#include <ranges>

#include "platform/foundation/tree_ancestry.h"
#include "platform/uikit/snapshot_json.h"
#include "platform/uikit/text_input_view.h"
#include "platform/uikit/window.h"

namespace uikit {

// Bounds start at origin (0, 0) with the frame's size.
View::View(Rect frame) : frame_(frame), bounds_{{}, frame.size}, layer_(std::make_shared<Layer>()) {}

// Only a size change marks layout; the frame's size is copied into bounds, so the two sizes always
// agree while bounds' origin stays its own.
void View::setFrame(Rect frame) {
  if (frame.size != frame_.size) setNeedsLayout();
  frame_ = frame;
  bounds_.size = frame.size;
}

// Only the size is copied to the frame; the frame's origin is left as it was.
void View::setBounds(Rect bounds) {
  if (bounds.size != bounds_.size) setNeedsLayout();
  bounds_ = bounds;
  frame_.size = bounds.size;
}

void View::addSubview(std::shared_ptr<View> view) { insertSubviewAtIndex(std::move(view), subviews_.size()); }

void View::insertSubviewAtIndex(std::shared_ptr<View> view, std::size_t index) {
  if (!view) return;
  // A view cannot contain itself or one of its ancestors.
  auto superviewOf = [](const View* up) -> std::optional<const View*> {
    if (auto superview = up->superview_.lock()) return superview.get();  // held by its subview's ancestors
    return std::nullopt;
  };
  auto subviewsOf = [](const View* down) {
    return down->subviews_.items() |
           std::views::transform([](const auto& subview) -> const View* { return subview.get(); });
  };
  if (foundation::isSelfOrAncestor<const View*>(view.get(), this, superviewOf, subviewsOf)) return;
  // A view coming from another superview is detached first, which resigns any first responder
  // inside it; a view already under this one is not detached.
  if (view->superview().get() != this) view->removeFromSuperview();
  view->superview_ = weak_from_this();
  subviews_.insert(index, std::move(view));
  setNeedsLayout();
}

void View::removeFromSuperview() {
  auto parent = superview();
  if (!parent) return;
  // Resigning happens while the view is still attached, so window() can still reach the window.
  resignFirstResponderWithin();
  auto keep = shared_from_this();  // the superview may hold the last reference
  parent->subviews_.erase(this);
  superview_.reset();
  // The old parent is marked for layout, not the removed view.
  parent->setNeedsLayout();
}

// Walks up from the window's first responder; if this view is on that chain, the responder lies
// inside the subtree being removed and is asked to resign.
void View::resignFirstResponderWithin() {
  Window* window = this->window();
  if (!window) return;
  View* responder = window->firstResponder();
  for (const View* ancestor = responder; ancestor; ancestor = ancestor->superview_.lock().get()) {
    if (ancestor != this) continue;
    responder->resignFirstResponder();
    // A responder that refuses still leaves the window with its subtree.
    if (window->firstResponder() == responder) {
      window->firstResponder_.reset();
      // Passing false for switching means no other view takes over, so a shown keyboard is hidden.
      window->responderResigned(*responder, false);
    }
    return;
  }
}

// Climbs to the root; the view is in a window only when that root is a Window, so a detached
// subtree topped by a plain View yields null.
Window* View::window() const {
  const View* top = this;
  while (auto parent = top->superview_.lock()) top = parent.get();
  return const_cast<Window*>(dynamic_cast<const Window*>(top));
}

View::~View() {
  // Subviews that go with this view take theirs along here, one at a time:
  // releasing a deep hierarchy view by view would use a stack frame per level.
  std::vector<std::shared_ptr<View>> going = subviews_.take();
  while (!going.empty()) {
    std::shared_ptr<View> view = std::move(going.back());
    going.pop_back();
    // A subview still held elsewhere keeps its own subviews; only one freed when `view` goes has
    // them taken, so its destructor then finds an empty list.
    if (view.use_count() == 1) {
      for (auto& subview : view->subviews_.take()) going.push_back(std::move(subview));
    }
  }
}

void View::layoutIfNeeded() {
  // Parents before children, with a stack of its own: a hierarchy may be
  // deeper than the thread's stack allows.
  auto runPass = [](View& view) {
    if (!view.needsLayout_) return;
    view.needsLayout_ = false;
    view.layoutSubviews();
  };
  runPass(*this);
  // A layout pass may change a list; each view's is read after its own pass.
  const auto& subviews = subviews_.items();
  // Subviews are pushed in reverse so the first one pops first, giving a parent-first,
  // left-to-right order.
  std::vector<std::shared_ptr<View>> pending(subviews.rbegin(), subviews.rend());
  while (!pending.empty()) {
    // Holding a shared_ptr keeps the view alive even if a layout pass removes it from its parent.
    std::shared_ptr<View> view = std::move(pending.back());
    pending.pop_back();
    runPass(*view);
    const auto& below = view->subviews_.items();
    pending.insert(pending.end(), below.rbegin(), below.rend());
  }
}

bool View::becomeFirstResponder() {
  Window* window = this->window();
  if (!window || !canBecomeFirstResponder()) return false;
  std::weak_ptr<View> self = weak_from_this();
  // A view not owned by a shared_ptr cannot be stored as the window's weak first responder.
  if (self.expired()) return false;
  View* current = window->firstResponder();
  if (current == this) return true;
  if (current) {
    // switching_ tells responderResigned that focus is moving on, so the keyboard stays up during
    // the handover.
    window->switching_ = true;
    bool resigned = current->resignFirstResponder();
    window->switching_ = false;
    // A refusal counts only if the old responder is still in place; one that returns false but has
    // left anyway is replaced.
    if (!resigned && window->firstResponder() == current) return false;
    if (this->window() != window) return false;  // the handover removed this view
  }
  window->firstResponder_ = self;
  // The window logs the change and shows or hides the keyboard depending on whether this view
  // takes text.
  window->responderBecame(*this);
  return true;
}

bool View::resignFirstResponder() {
  Window* window = this->window();
  if (!window || window->firstResponder() != this) return true;
  window->firstResponder_.reset();
  // switching_ is true only while becomeFirstResponder is handing over to another view.
  window->responderResigned(*this, window->switching_);
  return true;
}

bool View::isFirstResponder() const {
  Window* window = this->window();
  return window && window->firstResponder() == this;
}

// Returns the first TextInputView in parent-first order, checking this view before its subviews;
// null when the subtree has none.
TextInputView* View::simulatedTextInput() {
  std::vector<View*> pending{this};  // depth first, without recursing
  while (!pending.empty()) {
    View* view = pending.back();
    pending.pop_back();
    if (auto* input = dynamic_cast<TextInputView*>(view)) return input;
    const auto& subviews = view->subviews_.items();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) pending.push_back(it->get());
  }
  return nullptr;
}

nlohmann::json View::inspect() const {
  auto subviewClasses = nlohmann::json::array();
  // Only the class names of direct subviews are listed, not their snapshots, so the output does
  // not grow with the subtree's depth.
  for (const auto& subview : subviews_) subviewClasses.push_back(subview->className());
  return {
      {"class", className()},
      {"tag", hostTag ? nlohmann::json(*hostTag) : nlohmann::json()},
      {"nativeID", nativeID},
      {"frame", toJson(frame_)},
      {"bounds", toJson(bounds_)},
      {"backgroundColor", backgroundColor ? toJson(*backgroundColor) : nlohmann::json()},
      {"layer", layer_->snapshot()},
      {"isFirstResponder", isFirstResponder()},
      {"inputAccessoryView", inputAccessoryView_ ? nlohmann::json(inputAccessoryView_->className()) : nlohmann::json()},
      {"inputViewsReloads", inputViewsReloads_},
      {"subviews", subviewClasses}};
}

}  // namespace uikit
