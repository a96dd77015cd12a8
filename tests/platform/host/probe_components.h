#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/dispatch_queue.h"
#include "platform/host/view_manager.h"
#include "platform/uikit/keyboard_toolbar_control.h"
#include "platform/uikit/text_input_view.h"

namespace host::probes {

// A view that records what its setters were given, and on which thread.
class ProbeView : public uikit::View, public BorderRadiusView {
 public:
  std::string className() const override { return "ProbeView"; }
  std::vector<std::string> calls;
  bool offMain = false;
  int layoutPasses = 0;
  EventBlock onPing;

  static inline const std::thread::id mainThread = std::this_thread::get_id();  // set before main runs

  void record(std::string call) {
    offMain |= std::this_thread::get_id() != mainThread;
    calls.push_back(std::move(call));
  }

  // Also sends onPing at once, as a view whose setter reports a change would.
  void setFlag(bool flag) {
    record(std::string("flag=") + (flag ? "true" : "false"));
    if (onPing) onPing({{"flag", flag}});
  }
  void setCount(const Value& count) { record("count=" + count.dump()); }
  void setLimit(std::optional<Value> limit) { record("limit=" + (limit ? limit->dump() : std::string("none"))); }
  void setLabel(std::string label) { record("label=" + label); }
  void setOnPing(EventBlock block) {
    record(std::string("onPing=") + (block ? "set" : "empty"));
    onPing = std::move(block);
  }
  void setBorderRadius(double r) override { record("borderRadius=" + std::to_string(int(r))); }
  void setBorderTopLeftRadius(double r) override { record("topLeft=" + std::to_string(int(r))); }
  void setBorderTopRightRadius(double r) override { record("topRight=" + std::to_string(int(r))); }
  void setBorderBottomLeftRadius(double r) override { record("bottomLeft=" + std::to_string(int(r))); }
  void setBorderBottomRightRadius(double r) override { record("bottomRight=" + std::to_string(int(r))); }
  void layoutSubviews() override { ++layoutPasses; }
};

// A node whose intrinsic height is 10 points per character of its `label`
// at widths of 100 or more, 20 below, plus an extra that it may take on
// outside a layout pass (as a node measuring in the background would).
class ProbeNode : public ShadowView {
 public:
  static inline std::atomic<int> steps{0};
  static inline std::atomic<bool> offLayoutThread{false};
  static inline ProbeNode* lastMade = nullptr;  // read on the layout thread only

  ProbeNode() { lastMade = this; }
  void setLabel(std::string label) {
    check();
    label_ = std::move(label);
  }
  void growBy(double extra) {
    check();
    extra_ = extra;
    setIntrinsicContentSize({uikit::viewNoIntrinsicMetric, heightAt(layoutMetrics().frame.width())});
  }
  void layoutWithMetrics(const LayoutMetrics& metrics, LayoutContext& context) override {
    check();
    ++steps;
    setIntrinsicContentSize({uikit::viewNoIntrinsicMetric, heightAt(metrics.frame.width())});
    ShadowView::layoutWithMetrics(metrics, context);
  }

 private:
  double heightAt(double width) const { return (width >= 100 ? 10 : 20) * double(label_.size()) + extra_; }
  void check() {
    auto* queue = foundation::DispatchQueue::current();
    if (!queue || queue->label() != "com.facebook.react.ShadowQueue") offLayoutThread = true;
  }
  std::string label_;
  double extra_ = 0;
};

class ProbeViewManager : public ViewManager {
 public:
  std::vector<std::string> pings;  // "tag@queue label"
  std::vector<ExportEntry> exportEntries() const override {
    return {
        viewProp("flag", "BOOL", &ProbeView::setFlag, true),
        viewProp("count", "NSNumber", &ProbeView::setCount, Value(80)),
        viewProp("limit", "NSNumber", &ProbeView::setLimit),
        viewProp("label", "NSString", &ProbeView::setLabel, std::string("json")),
        viewProp("onPing", "RCTBubblingEventBlock", &ProbeView::setOnPing),
        managerMethod("", "ping:(nonnull NSNumber *)node", false, &ProbeViewManager::ping),
        layoutProp("label", "NSString", &ProbeNode::setLabel),
    };
  }
  std::shared_ptr<uikit::View> view() override { return std::make_shared<ProbeView>(); }
  std::shared_ptr<ShadowView> shadowView() override { return std::make_shared<ProbeNode>(); }
  void ping(double node) {
    pings.push_back(std::to_string(int(node)) + "@" + foundation::DispatchQueue::current()->label());
  }
};

// A text field that keeps what it was typed, with a toolbar of one group of
// two items whose second is disabled; the first item's picker has two entries.
class ProbeField : public uikit::TextInputView, public uikit::KeyboardToolbarControl {
 public:
  std::string className() const override { return "ProbeField"; }
  std::string text;
  std::vector<std::string> keys;
  uikit::TextRange selection;

  void insertText(std::string_view utf8) override {
    keys.emplace_back(utf8);
    text += utf8;
  }
  void deleteBackward() override {
    keys.emplace_back("<delete>");
    if (!text.empty()) text.pop_back();
  }
  uikit::TextRange selectedRange() const override { return selection; }
  void setSelectedRange(uikit::TextRange range) override { selection = range; }

  uikit::KeyboardToolbarControl* keyboardToolbar() override { return this; }
  Result tapItem(std::size_t group, std::size_t item) override {
    if (group != 0 || item > 1) return Result::noSuchItem;
    if (item == 1) return Result::disabled;
    insertText("(");
    return Result::performed;
  }
  Result pickItem(std::size_t group, std::size_t item, std::size_t index) override {
    if (group != 0 || item != 0 || index > 1) return Result::noSuchItem;
    insertText(index == 0 ? "(" : "}");
    return Result::performed;
  }
};

class ProbeFieldManager : public ViewManager {
 public:
  std::vector<ExportEntry> exportEntries() const override { return {}; }
  std::shared_ptr<uikit::View> view() override { return std::make_shared<ProbeField>(); }
};

}  // namespace host::probes
