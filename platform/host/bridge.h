#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/dispatch_queue.h"
#include "platform/foundation/url.h"
#include "platform/host/bridge_module.h"
#include "platform/host/js_runtime.h"
#include "platform/host/ui_manager.h"

namespace host {

// One running module: its class, instance, queue and exported methods.
struct ModuleData {
  ModuleClass moduleClass;
  std::unique_ptr<BridgeModule> instance;
  std::shared_ptr<foundation::DispatchQueue> methodQueue;
  std::vector<MethodRecord> methods;
};

// Picks the queue a module's methods run on: the main queue for a module that
// asks for main-queue setup, else the module's own, else a new serial queue.
std::shared_ptr<foundation::DispatchQueue> methodQueueFor(const ModuleClass& moduleClass, const BridgeModule& instance);

// The host's bridge: the registered modules exposed as `Host.modules` of the
// engine, each call a promise settled from whatever thread the module settles it.
// View managers (the host's own `View` manager among them) are modules too:
// their components are registered with the UI manager, and their methods,
// which return nothing, are queued on the view-manager queue.
class Bridge {
 public:
  // The root tag the application's root component runs under.
  static constexpr std::int64_t applicationRootTag = 1;

  Bridge(std::optional<foundation::URL> bundleURL, const std::vector<ModuleClass>& moduleClasses);
  ~Bridge();
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  const std::optional<foundation::URL>& bundleURL() const { return bundleURL_; }
  JsRuntime& runtime() { return runtime_; }
  const std::vector<std::unique_ptr<ModuleData>>& modules() const { return modules_; }
  UIManager* uiManager() const { return uiManager_.get(); }

  // Reads and runs the bundle; reports and ends the run when it cannot.
  bool loadBundle();
  void runApplication(const std::string& moduleName, const Value& initialProps);

 private:
  void exposeModule(ModuleData& module);
  void exposeViewManagerMethods(ModuleData& module, ViewManager& manager, JSObjectRef object);
  JSValueRef callMethod(ModuleData& module, const MethodRecord& method, const std::vector<JSValueRef>& arguments);

  std::optional<foundation::URL> bundleURL_;
  JsRuntime runtime_;
  // Expires just before the engine goes: event blocks and queued calls check it.
  std::shared_ptr<const int> runtimeAlive_ = std::make_shared<const int>(0);
  std::vector<std::unique_ptr<ModuleData>> modules_;
  // Last: its views and nodes go before the managers and the engine.
  std::shared_ptr<UIManager> uiManager_;
};

// The view managers the host itself brings.
std::vector<ModuleClass> builtInModuleClasses();

}  // namespace host
