/*
 * Keeps registered module classes in a function-local static list built on first use, so load-time
 * registration works whatever the static initialization order.
 */
#include "platform/host/bridge_module.h"

namespace host {
namespace {

std::vector<ModuleClass>& moduleClasses() {
  static std::vector<ModuleClass> classes;
  return classes;
}

}  // namespace

void registerModuleClass(ModuleClass moduleClass) { moduleClasses().push_back(std::move(moduleClass)); }

const std::vector<ModuleClass>& registeredModuleClasses() { return moduleClasses(); }

}  // namespace host
