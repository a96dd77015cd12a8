#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/child_list.h"
#include "platform/uikit/color.h"
#include "platform/uikit/geometry.h"
#include "platform/uikit/layer.h"

namespace uikit {

class KeyboardToolbarControl;
class TextInputView;
class Window;

// A view of the platform's hierarchy. Views are held by std::shared_ptr (a
// superview owns its subviews, a subview refers to its superview weakly) and
// are used on the main thread only.
//
// Layout: a change of the frame's or bounds' size, or a new subview, marks the
// view as needing layout; `layoutIfNeeded` then runs `layoutSubviews` of every
// marked view in its subtree, parents before children. The UI host calls it
// after it has applied the frames of a layout.
class View : public std::enable_shared_from_this<View> {
 public:
  explicit View(Rect frame = {});
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // What the log and snapshots call this kind of view, e.g. "UIView".
  virtual std::string className() const { return "UIView"; }

  Rect frame() const { return frame_; }
  void setFrame(Rect frame);
  // The view's own coordinates: origin (0, 0) unless set, size of the frame.
  Rect bounds() const { return bounds_; }
  void setBounds(Rect bounds);

  std::optional<Color> backgroundColor;  // none: transparent, the platform's default
  Layer& layer() const { return *layer_; }
  bool clipsToBounds() const { return layer_->masksToBounds; }
  void setClipsToBounds(bool clips) { layer_->masksToBounds = clips; }

  // Hierarchy. Adding a view that has a superview moves it. Adding at the end
  // and removing cost amortized constant time however many subviews there are.
  void addSubview(std::shared_ptr<View> view);
  void insertSubviewAtIndex(std::shared_ptr<View> view, std::size_t index);
  // A first responder inside the removed subtree resigns first.
  void removeFromSuperview();
  const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_.items(); }
  std::shared_ptr<View> superview() const { return superview_.lock(); }
  // The window at the top of the hierarchy; null when the view is in none.
  Window* window() const;

  void setNeedsLayout() { needsLayout_ = true; }
  bool needsLayout() const { return needsLayout_; }
  void layoutIfNeeded();
  // Lays out the subviews; the base does nothing. Called by `layoutIfNeeded`.
  virtual void layoutSubviews() {}

  // Responders: a view becomes first responder only while it is in a window
  // and `canBecomeFirstResponder`; the window has at most one.
  virtual bool canBecomeFirstResponder() const { return false; }
  virtual bool becomeFirstResponder();
  // Always true for the base; a view that is not first responder changes nothing.
  virtual bool resignFirstResponder();
  bool isFirstResponder() const;

  // The view shown above the keyboard while this view is first responder.
  const std::shared_ptr<View>& inputAccessoryView() const { return inputAccessoryView_; }
  void setInputAccessoryView(std::shared_ptr<View> view) { inputAccessoryView_ = std::move(view); }
  // Makes a showing keyboard take the current input views; counted for snapshots.
  virtual void reloadInputViews() { ++inputViewsReloads_; }
  int inputViewsReloads() const { return inputViewsReloads_; }

  // Set by the UI host that placed the view: its tag and native ID.
  std::optional<std::int64_t> hostTag;
  std::string nativeID;

  // Where a simulated user's actions on this view land. The keyboard goes to
  // the text input of the view: the view itself when it takes text, else the
  // first one among the views under it, depth first. A toolbar tap goes to the
  // keyboard toolbar the view owns; the base owns none.
  virtual TextInputView* simulatedTextInput();
  virtual KeyboardToolbarControl* keyboardToolbar() { return nullptr; }

  // A JSON object of the view's state as the device would show it. The base
  // gives "class", "tag", "nativeID", "frame", "bounds", "backgroundColor"
  // (null when none), "layer" (see `Layer::snapshot`), "isFirstResponder",
  // "inputAccessoryView" (its class name or null), "inputViewsReloads" and
  // "subviews" (their class names). A subclass adds its own keys to the base's.
  virtual nlohmann::json inspect() const;

 private:
  void resignFirstResponderWithin();

  Rect frame_;
  Rect bounds_;
  std::shared_ptr<Layer> layer_;
  foundation::ChildList<std::shared_ptr<View>> subviews_;
  std::weak_ptr<View> superview_;
  bool needsLayout_ = true;
  std::shared_ptr<View> inputAccessoryView_;
  int inputViewsReloads_ = 0;
};

}  // namespace uikit
