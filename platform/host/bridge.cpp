/*
 * Connects the JavaScript engine to native modules. The constructor creates each module class
 * (built-ins first), picks the queue its methods run on, and publishes its methods as functions
 * under Host.modules. When JavaScript calls a method, the arguments are converted and bound at
 * once and a deferred promise is returned. The bound call then runs on the module's queue with
 * resolve and reject blocks. Those blocks may fire on any thread, but only the first to fire
 * counts, and it moves to the main queue to settle the promise. View-manager methods return
 * undefined instead of a promise and run on the UI manager's queue.
 */
#include "platform/host/bridge.h"

#include <atomic>
#include <fstream>
#include <iostream>
#include <sstream>
#include <variant>

#include "platform/foundation/run_loop.h"
#include "platform/foundation/simulated_device.h"
#include "platform/host/diagnostic_line.h"
#include "platform/host/input_accessory_view.h"
#include "platform/host/js_value_conversion.h"
#include "platform/host/method_declaration.h"
#include "platform/host/ui_host_bindings.h"
#include "platform/host/value_display.h"

namespace host {
namespace {

// The JavaScript side of one promise: kept alive (and the run loop with it)
// until the promise is settled or both native blocks are gone.
class PendingPromise {
 public:
  // Protecting both functions keeps the collector from freeing them while native code holds only
  // raw references. Retaining run-loop activity keeps the main loop running while the promise is
  // outstanding. That activity is given back in release, which is reached either from settle or
  // from the destructor.
  PendingPromise(JSGlobalContextRef context, JSObjectRef resolve, JSObjectRef reject)
      : context_(context), resolve_(resolve), reject_(reject) {
    JSValueProtect(context_, resolve_);
    JSValueProtect(context_, reject_);
    foundation::RunLoop::main().retainActivity();
  }
  // If settle already ran, everything has been given back. Otherwise the raw handles are copied
  // into a main-queue task, because this object is going away and the engine is touched only on
  // the main thread. The task unprotects the functions and releases the run-loop activity.
  ~PendingPromise() {
    if (released_) return;
    // Dropped unsettled, perhaps on another thread; the engine is touched on the main one.
    foundation::DispatchQueue::main().async(
        [context = context_, resolve = resolve_, reject = reject_] { release(context, resolve, reject); });
  }
  PendingPromise(const PendingPromise&) = delete;
  PendingPromise& operator=(const PendingPromise&) = delete;

  // True for the first settling call only.
  bool claim() { return !settled_.exchange(true); }

  // Converts the native result with toJSValue in this object's context and calls the JavaScript
  // resolve function. Like reject, it runs on the main thread, because callMethod queues it there.
  void resolve(const Value& result) { settle(resolve_, toJSValue(context_, result)); }

  // Builds an Error whose code and message come from the optionals, each falling back to null;
  // userInfo is always null. For example, code "E_X" with no message and no error yields code
  // "E_X", message null, userInfo null, nativeError null.
  void reject(const std::optional<std::string>& code, const std::optional<std::string>& message,
              const std::optional<foundation::Error>& error) {
    JSContextRef context = context_;
    JSObjectRef object = JSObjectMakeError(context, 0, nullptr, nullptr);
    auto textOrNull = [context](const std::optional<std::string>& text) {
      return text ? JSValueMakeString(context, JsString(*text).get()) : JSValueMakeNull(context);
    };
    setProperty(context, object, "code", textOrNull(code));
    setProperty(context, object, "message", textOrNull(message));
    setProperty(context, object, "userInfo", JSValueMakeNull(context));
    if (error) {
      // The native error is flattened to a dictionary of domain, code and description, so
      // toJSValue converts it like any other bridge value.
      Value native = {{"domain", error->domain}, {"code", error->code}, {"description", error->description()}};
      setProperty(context, object, "nativeError", toJSValue(context, native));
    } else {
      setProperty(context, object, "nativeError", JSValueMakeNull(context));
    }
    settle(reject_, object);
  }

 private:
  // On the main thread, once.
  void settle(JSObjectRef function, JSValueRef value) {
    JSObjectCallAsFunction(context_, function, nullptr, 1, &value, nullptr);
    release(context_, resolve_, reject_);
    // Marking released_ tells the destructor that the protections and the activity are already
    // given back, so it must not queue a second release.
    released_ = true;
  }

  static void release(JSGlobalContextRef context, JSObjectRef resolve, JSObjectRef reject) {
    JSValueUnprotect(context, resolve);
    JSValueUnprotect(context, reject);
    foundation::RunLoop::main().releaseActivity();
  }

  JSGlobalContextRef context_;
  JSObjectRef resolve_;
  JSObjectRef reject_;
  // Atomic because the resolve and reject blocks may race from module threads; claim flips it
  // exactly once.
  std::atomic<bool> settled_{false};
  bool released_ = false;  // written and read on the main thread only
};

// Copies the whole file through the stream buffer in binary mode. A file that cannot be opened
// leaves the stream failed, so ok comes back false with empty text. A file that reads fully leaves
// the stream good or at EOF, and ok is true.
std::string readFile(const std::filesystem::path& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  ok = in.good() || in.eof();
  return text.str();
}

// "(enabled: boolean)" from the declaration's names and the record's kinds.
std::string expectedArguments(const MethodRecord& method, const MethodDeclaration& declaration) {
  std::string text = "(";
  for (size_t i = 0; i < method.argumentKinds.size(); ++i) {
    if (i) text += ", ";
    // The declaration may name fewer arguments than the record has kinds, and the extra kinds then
    // appear unnamed. For example, kinds boolean and number with one declared name "enabled" give
    // "(enabled: boolean, number)".
    if (i < declaration.arguments.size()) text += declaration.arguments[i].name + ": ";
    text += method.argumentKinds[i];
  }
  return text + ")";
}

// Lists each converted value by its type_name, in the same parenthesized, comma-separated form as
// expectedArguments, so the two line up in a rejection message.
std::string givenArguments(const Array& values) {
  std::string text = "(";
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) text += ", ";
    text += values[i].type_name();
  }
  return text + ")";
}

// The arguments as bridge values, or the first that the conversion refuses;
// all of them on one budget.
std::variant<Array, RefusedValue> argumentValues(JSContextRef context, const std::vector<JSValueRef>& arguments) {
  // One reader serves every argument, so the conversion budget is shared across them rather than
  // renewed for each one.
  ValueReader reader(context);
  Array values;
  values.reserve(arguments.size());
  for (JSValueRef argument : arguments) {
    auto converted = reader.value(argument);
    // Stops at the first refusal; later arguments are never converted.
    if (auto* refused = std::get_if<RefusedValue>(&converted)) return std::move(*refused);
    values.push_back(std::move(std::get<Value>(converted)));
  }
  return values;
}

}  // namespace

std::shared_ptr<foundation::DispatchQueue> methodQueueFor(const ModuleClass& moduleClass,
                                                          const BridgeModule& instance) {
  if (moduleClass.requiresMainQueueSetup) {
    // The main queue lives for the whole process; this owner never frees it.
    return std::shared_ptr<foundation::DispatchQueue>(&foundation::DispatchQueue::main(),
                                                      [](foundation::DispatchQueue*) {});
  }
  // A module that supplies its own queue keeps it. Otherwise each module gets a new serial queue
  // named from its exported name, so its calls run in order and apart from other modules.
  if (auto own = instance.methodQueue()) return own;
  return foundation::DispatchQueue::makeSerial("com.facebook.react." + moduleClass.exportedName() + "Queue");
}

std::vector<ModuleClass> builtInModuleClasses() {
  // These come first in the list the constructor walks, so they are exposed before any app module.
  return {moduleClass<ViewManager>("ViewManager"), moduleClass<InputAccessoryViewManager>("InputAccessoryViewManager")};
}

// The UI host is installed before any module is exposed. Each class is instantiated once. A view
// manager gets this bridge, is registered with the UI manager under its component name, and shares
// the UI manager's method queue. Every other module gets its queue from methodQueueFor. Method
// records are read before exposeModule, which binds JavaScript functions to them.
Bridge::Bridge(std::optional<foundation::URL> bundleURL, const std::vector<ModuleClass>& moduleClasses)
    : bundleURL_(std::move(bundleURL)), uiManager_(std::make_shared<UIManager>()) {
  installUIHost(runtime_, *uiManager_, runtimeAlive_);
  auto classes = builtInModuleClasses();
  classes.insert(classes.end(), moduleClasses.begin(), moduleClasses.end());
  for (const auto& moduleClass : classes) {
    auto module = std::make_unique<ModuleData>();
    module->moduleClass = moduleClass;
    module->instance = moduleClass.make();
    if (auto* manager = dynamic_cast<ViewManager*>(module->instance.get())) {
      manager->setBridge(this);
      uiManager_->registerViewManager(componentNameForModule(moduleClass.exportedName()), *manager);
      module->methodQueue = uiManager_->methodQueue();
    } else {
      module->methodQueue = methodQueueFor(moduleClass, *module->instance);
    }
    module->methods = module->instance->methodRecords();
    exposeModule(*module);
    // Each ModuleData sits on the heap, owned by modules_. The references that exposed functions
    // capture to it and to its method records therefore stay valid as the vector grows.
    modules_.push_back(std::move(module));
  }
}

Bridge::~Bridge() = default;

// Builds a plain object with one function per well-formed method declaration and stores it in
// Host.modules under the module's exported name. A malformed declaration is reported on standard
// error and skipped, and the other methods are still exposed.
void Bridge::exposeModule(ModuleData& module) {
  JSContextRef context = runtime_.context();
  JSObjectRef object = JSObjectMake(context, nullptr, nullptr);
  for (const auto& method : module.methods) {
    auto declaration = parseMethodDeclaration(method.declaration);
    if (!declaration) {
      std::cerr << "Ignoring a malformed method declaration of " << module.moduleClass.exportedName() << ": "
                << method.declaration << '\n';
      continue;
    }
    std::string name = javaScriptName(method.jsName, declaration->selector);
    setProperty(context, object, name.c_str(),
                runtime_.makeFunction(
                    name, [this, &module, &method](JSContextRef, const std::vector<JSValueRef>& arguments,
                                                   JSValueRef*) { return callMethod(module, method, arguments); }));
  }
  // View managers also get their export-entry methods on the same object. Such a method replaces
  // an earlier function of the same name.
  if (auto* manager = dynamic_cast<ViewManager*>(module.instance.get())) {
    exposeViewManagerMethods(module, *manager, object);
  }
  JSObjectRef modules = JSValueToObject(context, property(context, runtime_.hostObject(), "modules"), nullptr);
  setProperty(context, modules, module.moduleClass.exportedName().c_str(), object);
}

// Only MethodEntry export entries become functions; other entry kinds are skipped. Each function
// converts and binds its arguments. On success it queues the bound call on the module's queue
// against the raw instance pointer. On failure it only prints a diagnostic line naming
// Module.method. Either way it returns undefined at once.
void Bridge::exposeViewManagerMethods(ModuleData& module, ViewManager& manager, JSObjectRef object) {
  JSContextRef context = runtime_.context();
  for (const auto& entry : manager.exportEntries()) {
    const auto* method = std::get_if<MethodEntry>(&entry);
    if (!method) continue;
    std::string name = method->method.javaScriptName();
    std::string fullName = module.moduleClass.exportedName() + "." + name;
    setProperty(
        context, object, name.c_str(),
        runtime_.makeFunction(name, [&module, bind = method->method.bind, fullName](
                                        JSContextRef context, const std::vector<JSValueRef>& arguments, JSValueRef*) {
          auto values = argumentValues(context, arguments);
          auto call = std::holds_alternative<Array>(values) ? bind(std::get<Array>(values)) : std::nullopt;
          if (!call) {
            printDiagnosticLine(fullName + " cannot take these arguments");
          } else {
            module.methodQueue->async([instance = module.instance.get(), call = std::move(*call)] { call(*instance); });
          }
          return JSValueMakeUndefined(context);
        }));
  }
}

// Always returns the promise synchronously. If the arguments fail to convert or bind, the promise
// is rejected at once with a message of the form "Module.method expects (enabled: boolean), got
// (…)". Otherwise the bound call is queued with resolve and reject blocks that share one
// PendingPromise.
JSValueRef Bridge::callMethod(ModuleData& module, const MethodRecord& method,
                              const std::vector<JSValueRef>& arguments) {
  JSGlobalContextRef context = runtime_.context();
  JSObjectRef resolve = nullptr;
  JSObjectRef reject = nullptr;
  JSObjectRef promise = JSObjectMakeDeferredPromise(context, &resolve, &reject, nullptr);
  auto pending = std::make_shared<PendingPromise>(context, resolve, reject);

  auto values = argumentValues(context, arguments);
  const auto* array = std::get_if<Array>(&values);
  auto bound = array ? method.bind(*array) : std::nullopt;
  if (!bound) {
    // Claiming first marks the promise settled, so this immediate rejection is its only
    // settlement.
    pending->claim();
    auto declaration = parseMethodDeclaration(method.declaration);
    std::string name = module.moduleClass.exportedName() + "." + javaScriptName(method.jsName, declaration->selector);
    // A refused value brings its own shown text; otherwise the converted arguments are listed by
    // type.
    std::string given = array ? shownText(givenArguments(*array)) : std::get<RefusedValue>(values).shown;
    pending->reject(std::nullopt, name + " expects " + expectedArguments(method, *declaration) + ", got " + given,
                    std::nullopt);
    return promise;
  }

  // Either block may be called from any thread, any number of times. claim lets through only the
  // first call of either block, so a second resolve, or a reject after a resolve, is dropped. The
  // winning settlement is moved to the main queue because the engine is touched only there.
  PromiseResolveBlock resolveBlock = [pending](Value result) {
    if (!pending->claim()) return;
    foundation::DispatchQueue::main().async([pending, result = std::move(result)] { pending->resolve(result); });
  };
  PromiseRejectBlock rejectBlock = [pending](std::optional<std::string> code, std::optional<std::string> message,
                                             std::optional<foundation::Error> error) {
    if (!pending->claim()) return;
    foundation::DispatchQueue::main().async([pending, code = std::move(code), message = std::move(message),
                                             error = std::move(error)] { pending->reject(code, message, error); });
  };
  // Dropping the local reference leaves the two blocks as the only owners. If the module discards
  // both without calling either, the PendingPromise destructor gives back the protections and the
  // run-loop activity.
  pending.reset();
  // The module is captured by reference; its ModuleData is heap-owned by modules_.
  module.methodQueue->async([&module, call = std::move(*bound), resolveBlock = std::move(resolveBlock),
                             rejectBlock = std::move(rejectBlock)]() mutable {
    call(*module.instance, std::move(resolveBlock), std::move(rejectBlock));
  });
  return promise;
}

// Both failure paths write to standard error and stop the main run loop with status 1. A bundle
// that throws during evaluation is reported by the runtime, which also stops the loop with 1.
bool Bridge::loadBundle() {
  if (!bundleURL_) {
    std::cerr << "No bundle URL present: " << foundation::SimulatedDevice::missingBundleFile("main.jsbundle")
              << std::endl;
    foundation::RunLoop::main().stop(1);
    return false;
  }
  bool ok = false;
  // The ok flag separates an unreadable file from an empty one, which is read as empty source.
  std::string source = readFile(bundleURL_->path(), ok);
  if (!ok) {
    std::cerr << "Could not read the bundle at " << bundleURL_->path().string() << std::endl;
    foundation::RunLoop::main().stop(1);
    return false;
  }
  return runtime_.evaluate(source, *bundleURL_);
}

// Starts the root component registered under moduleName with root tag 1; the runtime's boolean
// result is not returned from here.
void Bridge::runApplication(const std::string& moduleName, const Value& initialProps) {
  runtime_.runApplication(moduleName, applicationRootTag, initialProps);
}

}  // namespace host
