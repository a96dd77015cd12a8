#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/dispatch_queue.h"
#include "platform/host/method_record.h"

namespace host {

// A native module as the host sees it. The class-level answers (name, whether
// it must be set up on the main queue) live in its `ModuleClass`.
class BridgeModule {
 public:
  virtual ~BridgeModule() = default;
  virtual std::vector<MethodRecord> methodRecords() const = 0;
  // The queue the module's methods run on; null lets the host choose.
  virtual std::shared_ptr<foundation::DispatchQueue> methodQueue() const { return nullptr; }
};

// The class object of a module, as handed to the host at load time.
struct ModuleClass {
  std::string className;
  std::string moduleName;  // empty: the host uses `className`
  bool requiresMainQueueSetup = false;
  std::function<std::unique_ptr<BridgeModule>()> make;

  std::string exportedName() const { return moduleName.empty() ? className : moduleName; }
};

template <typename Module>
ModuleClass moduleClass(std::string className) {
  return ModuleClass{std::move(className), Module::moduleName(), Module::requiresMainQueueSetup(),
                     [] { return std::make_unique<Module>(); }};
}

// Load-time registration; the host creates the instances itself.
void registerModuleClass(ModuleClass moduleClass);
const std::vector<ModuleClass>& registeredModuleClasses();

}  // namespace host
