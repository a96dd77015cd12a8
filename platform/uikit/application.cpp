/*
 * Starts the app. UIApplicationMain checks the device directory, reads the device settings,
 * installs a delegate made by the factory registered under its class name, queues the launch call
 * onto the main dispatch queue and hands control to the main run loop. NSStringFromClass is what
 * registers a factory, so it has to run before UIApplicationMain looks that name up.
 */
#include "platform/uikit/application.h"

#include <cxxabi.h>

#include <cstdlib>
#include <iostream>
#include <map>

#include "platform/foundation/dispatch_queue.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/simulated_device.h"

namespace uikit {
namespace {

std::map<std::string, DelegateFactory>& delegateClasses() {
  // A function-local static exists from its first use, so registrations made during static
  // initialisation of other files still find the map.
  static std::map<std::string, DelegateFactory> classes;
  return classes;
}

}  // namespace

Application& Application::sharedApplication() {
  // Never destroyed: queues may still reach the delegate while the process exits.
  static Application* application = new Application;
  return *application;
}

void registerDelegateClass(const std::string& name, DelegateFactory factory) {
  // Registering a name again replaces the earlier factory.
  delegateClasses()[name] = std::move(factory);
}

std::string classNameFromTypeName(const char* mangledName) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangledName, nullptr, nullptr, &status);
  // When demangling fails the mangled name is kept, so lookups still have a stable key; std::free
  // accepts the null that a failure returns.
  std::string name = status == 0 && demangled ? demangled : mangledName;
  std::free(demangled);
  return name;
}

int UIApplicationMain(int, char**, const std::optional<std::string>& principalClassName,
                      const std::optional<std::string>& delegateClassName) {
  if (principalClassName) {
    std::cerr << "UIApplicationMain: only the default application class exists here\n";
    return EXIT_FAILURE;
  }
  // The device's sandbox must be there before any app code runs: without it
  // every call would fail later with nothing said.
  if (auto reason = foundation::SimulatedDevice::unusableDeviceDirectory()) {
    std::cerr << "The device directory " << foundation::SimulatedDevice::deviceDirectory().string()
              << " cannot be used: " << *reason << std::endl;
    return EXIT_FAILURE;
  }
  foundation::SimulatedDevice::settings();  // device.json's lines come before the app's
  auto& application = Application::sharedApplication();
  if (delegateClassName) {
    auto it = delegateClasses().find(*delegateClassName);
    if (it == delegateClasses().end()) {
      std::cerr << "UIApplicationMain: no application delegate class named " << *delegateClassName << '\n';
      return EXIT_FAILURE;
    }
    application.setDelegate(it->second());
  }
  // The launch call is only queued, so it runs once the run loop below starts; with no delegate
  // nothing is delivered, and launch options are always none.
  foundation::DispatchQueue::main().async([&application] {
    if (auto* delegate = application.delegate()) delegate->didFinishLaunchingWithOptions(application, std::nullopt);
  });
  return foundation::RunLoop::main().run();
}

}  // namespace uikit
