#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/host/bridge_module.h"
#include "platform/host/prop_value.h"
#include "platform/host/shadow_view.h"
#include "platform/host/view_manager_method.h"
#include "platform/uikit/view.h"

namespace host {

class Bridge;

// A view prop: set on the component's view, on the main thread.
struct ViewPropEntry {
  std::string name;
  std::string type;  // the exported type text, e.g. "BOOL"; events are "RCTBubblingEventBlock"
  std::function<void(uikit::View&, const PropValue&)> set;
};

// A layout prop: set on the component's layout node, on the layout thread.
struct LayoutPropEntry {
  std::string name;
  std::string type;
  std::function<void(ShadowView&, const PropValue&)> set;
};

struct MethodEntry {
  ViewManagerMethod method;
};

// One record of a view manager's export table.
using ExportEntry = std::variant<ViewPropEntry, LayoutPropEntry, MethodEntry>;

// The base of the host's view managers, and itself the manager of the plain
// `View` component. A view manager is a module: its methods are queued on the
// view-manager queue (the layout thread's), whatever its set-up flag says.
// Its component's name is its module name without a trailing "Manager".
class ViewManager : public BridgeModule {
 public:
  static std::string moduleName() { return ""; }
  static bool requiresMainQueueSetup() { return false; }

  // The export table of the class, in export order (the same for every
  // instance). The base's props below are not part of a subclass's table.
  virtual std::vector<ExportEntry> exportEntries() const { return baseExportEntries(); }
  // The base props every component takes: `nativeID` (a view prop),
  // `height` (a layout prop) and the five border radii (view props, set on a
  // view that is a `BorderRadiusView`).
  static std::vector<ExportEntry> baseExportEntries();

  // The view factory, called on the main thread for every view placed.
  virtual std::shared_ptr<uikit::View> view() { return std::make_shared<uikit::View>(); }
  // The layout-node factory, called on the layout thread.
  virtual std::shared_ptr<ShadowView> shadowView() { return std::make_shared<ShadowView>(); }

  // The bridge that made the manager; null for a manager made on its own.
  Bridge* bridge() const { return bridge_; }
  void setBridge(Bridge* bridge) { bridge_ = bridge; }

  std::vector<MethodRecord> methodRecords() const override { return {}; }

 private:
  Bridge* bridge_ = nullptr;
};

// A view that takes the border radii of the base props.
class BorderRadiusView {
 public:
  virtual ~BorderRadiusView() = default;
  virtual void setBorderRadius(double radius) = 0;
  virtual void setBorderTopLeftRadius(double radius) = 0;
  virtual void setBorderTopRightRadius(double radius) = 0;
  virtual void setBorderBottomLeftRadius(double radius) = 0;
  virtual void setBorderBottomRightRadius(double radius) = 0;
};

// "CodeEditorTextViewManager" places "CodeEditorTextView".
std::string componentNameForModule(const std::string& moduleName);

namespace detail {

// What a setter parameter is stored as in a `PropValue`.
template <typename T>
struct PropStorage {
  using type = T;
};
template <>
struct PropStorage<std::optional<Value>> {
  using type = Value;
};

template <typename T>
std::decay_t<T> propOrDefault(const PropValue& value, const std::decay_t<T>& fallback) {
  using Param = std::decay_t<T>;
  using Stored = typename PropStorage<Param>::type;
  if (const auto* held = std::get_if<Stored>(&value)) return Param(*held);
  return fallback;  // null, or a type text that does not match the setter
}

}  // namespace detail

// A view prop entry for `void View::setter(T)`; null sets `fallback`.
template <typename View, typename T>
ExportEntry viewProp(std::string name, std::string type, void (View::*setter)(T), std::decay_t<T> fallback = {}) {
  return ViewPropEntry{std::move(name), std::move(type), [setter, fallback](uikit::View& view, const PropValue& value) {
                         if (auto* target = dynamic_cast<View*>(&view)) {
                           (target->*setter)(detail::propOrDefault<T>(value, fallback));
                         }
                       }};
}

// A layout prop entry for `void Node::setter(T)`; null sets `fallback`.
template <typename Node, typename T>
ExportEntry layoutProp(std::string name, std::string type, void (Node::*setter)(T), std::decay_t<T> fallback = {}) {
  return LayoutPropEntry{std::move(name), std::move(type),
                         [setter, fallback](ShadowView& node, const PropValue& value) {
                           if (auto* target = dynamic_cast<Node*>(&node)) {
                             (target->*setter)(detail::propOrDefault<T>(value, fallback));
                           }
                         }};
}

// A method entry for `void Manager::method(Args...)`.
template <typename Manager, typename... Params>
ExportEntry managerMethod(std::string jsName, std::string declaration, bool isSync,
                          void (Manager::*method)(Params...)) {
  return MethodEntry{exportViewManagerMethod(std::move(jsName), std::move(declaration), isSync, method)};
}

}  // namespace host
