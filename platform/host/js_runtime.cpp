/*
 * Owns one JavaScriptCore global context and fills its globals before any bundle runs. It installs
 * console.log and console.error, setTimeout and clearTimeout on the main run loop, and a Host
 * object with modules, registerRoot and exit. Native callbacks become engine functions through one
 * shared class, whose private data is a heap NativeFunction freed by the class finalizer. The
 * runtime keeps protected references to registered roots and pending timer callbacks and gives
 * them back in its destructor, before forgetting the intrinsics and releasing the context.
 * Uncaught errors, unhandled rejections, a missing root and Host.exit all end the run by stopping
 * the main run loop with a status.
 */
#include "platform/host/js_runtime.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>

#include "platform/foundation/run_loop.h"
#include "platform/host/js_intrinsics.h"
#include "platform/host/js_value_conversion.h"
#include "platform/host/js_value_description.h"
#include "platform/host/timer_delay.h"

// Exported by JavaScriptCore but missing from its installed headers.
extern "C" void JSGlobalContextSetUnhandledRejectionCallback(JSGlobalContextRef context, JSObjectRef function,
                                                             JSValueRef* exception);

namespace host {
namespace {

// Whether `value` is an instance of the global Error (a bundle may have replaced it).
bool isErrorValue(JSContextRef context, JSValueRef value) {
  JSValueRef constructor = JSObjectGetProperty(context, JSContextGetGlobalObject(context),
                                               JsString("Error").get(), nullptr);
  JSObjectRef object = constructor && JSValueIsObject(context, constructor)
                           ? JSValueToObject(context, constructor, nullptr)
                           : nullptr;
  return object && JSObjectIsConstructor(context, object) &&
         JSValueIsInstanceOfConstructor(context, value, object, nullptr);
}

JSClassRef nativeFunctionClass() {
  // Created once per process and shared by every runtime; each function object carries its own
  // NativeFunction as private data.
  static JSClassRef functionClass = [] {
    JSClassDefinition definition = kJSClassDefinitionEmpty;
    definition.className = "NativeFunction";
    definition.callAsFunction = [](JSContextRef context, JSObjectRef function, JSObjectRef, size_t count,
                                   const JSValueRef values[], JSValueRef* exception) -> JSValueRef {
      auto* native = static_cast<JsRuntime::NativeFunction*>(JSObjectGetPrivate(function));
      std::vector<JSValueRef> arguments(values, values + count);
      JSValueRef result = (*native)(context, arguments, exception);
      // A native function may return null, which the engine receives as undefined.
      return result ? result : JSValueMakeUndefined(context);
    };
    definition.finalize = [](JSObjectRef function) {
      // Runs when the collector frees the function object, which is when the NativeFunction it
      // owns, and everything it captured, is destroyed.
      delete static_cast<JsRuntime::NativeFunction*>(JSObjectGetPrivate(function));
    };
    return JSClassCreate(&definition);
  }();
  return functionClass;
}

std::string joinForConsole(JSContextRef context, const std::vector<JSValueRef>& arguments) {
  std::string line;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (i) line += ' ';
    JSValueRef argument = arguments[i];
    // Strings, other primitives, functions and Error instances are shown as display strings. Any
    // other object is written as JSON, falling back to its display string when the JSON conversion
    // returns null.
    bool plain = JSValueIsString(context, argument) || !JSValueIsObject(context, argument);
    if (!plain) {
      JSObjectRef object = JSValueToObject(context, argument, nullptr);
      plain = JSObjectIsFunction(context, object) ||
              JSValueIsInstanceOfConstructor(
                  context, argument,
                  JSValueToObject(context, property(context, JSContextGetGlobalObject(context), "Error"), nullptr),
                  nullptr);
    }
    if (plain) {
      line += toDisplayString(context, argument);
    } else {
      JSStringRef json = JSValueCreateJSONString(context, argument, 0, nullptr);
      line += json ? toUtf8(JsString(json).get()) : toDisplayString(context, argument);
    }
  }
  return line;
}

using Arguments = std::vector<JSValueRef>;

JSValueRef logLine(JSContextRef context, const Arguments& arguments, FILE* stream) {
  std::fflush(stdout);  // standard error must not overtake what was logged before
  std::string line = joinForConsole(context, arguments) + "\n";
  std::fwrite(line.data(), 1, line.size(), stream);
  std::fflush(stream);
  return nullptr;
}

// A status the process can report as given: only a JavaScript number that is
// a whole number from 0 to 255, and no argument at all, which is 0. A status
// the system would wrap (256 as 0), or a value JavaScript would turn into a
// number (null, "", [] as 0; "3", [5], true), could make a failing bundle
// look successful.
std::optional<int> exitStatus(JSContextRef context, JSValueRef value) {
  if (!JSValueIsNumber(context, value)) return std::nullopt;
  double code = JSValueToNumber(context, value, nullptr);
  // The negated test also rejects NaN, since every comparison with NaN is false. For example, 3.5
  // and -1 fail, while 0 and 255 pass.
  if (!(code >= 0 && code <= 255 && std::floor(code) == code)) return std::nullopt;
  return static_cast<int>(code);
}

JSValueRef exitRun(JSContextRef context, const Arguments& arguments) {
  std::fflush(stdout);
  // No argument means status 0. An argument that is not a valid status is reported on standard
  // error, and the run stops with status 1.
  std::optional<int> status = arguments.empty() ? 0 : exitStatus(context, arguments[0]);
  if (!status) {
    std::string line = "Host.exit: " + describeJsValue(context, arguments[0]) +
                       " is not an exit status (a whole number from 0 to 255); the app exits with status 1\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  }
  foundation::RunLoop::main().stop(status.value_or(1));
  return nullptr;
}

}  // namespace

// Intrinsics are kept before console, timers and Host are installed, so they are the engine's
// originals and not anything a bundle sets later.
JsRuntime::JsRuntime() : context_(JSGlobalContextCreate(nullptr)) {
  keepIntrinsics(context_);
  installConsole();
  installTimers();
  installHost();
}

JsRuntime::~JsRuntime() {
  // Roots and pending timer callbacks are unprotected while the context still exists;
  // forgetIntrinsics and the context release come last.
  for (auto& [name, root] : roots_) JSValueUnprotect(context_, root);
  for (auto& [id, timer] : timers_) {
    foundation::RunLoop::main().cancelTimer(id);  // its callback would reach this runtime
    JSValueUnprotect(context_, timer);
  }
  forgetIntrinsics(context_);
  JSGlobalContextRelease(context_);
}

JSObjectRef JsRuntime::makeFunction(const std::string& name, NativeFunction function) {
  // The name property is read-only and not enumerable, as on built-in functions.
  JSObjectRef object = JSObjectMake(context_, nativeFunctionClass(), new NativeFunction(std::move(function)));
  JSObjectSetProperty(context_, object, JsString("name").get(), JSValueMakeString(context_, JsString(name).get()),
                      kJSPropertyAttributeReadOnly | kJSPropertyAttributeDontEnum, nullptr);
  return object;
}

void JsRuntime::installConsole() {
  JSObjectRef console = JSObjectMake(context_, nullptr, nullptr);
  setProperty(context_, console, "log",
              makeFunction("log", [](JSContextRef context, const Arguments& arguments, JSValueRef*) {
                return logLine(context, arguments, stdout);
              }));
  setProperty(context_, console, "error",
              makeFunction("error", [](JSContextRef context, const Arguments& arguments, JSValueRef*) {
                return logLine(context, arguments, stderr);
              }));
  setProperty(context_, JSContextGetGlobalObject(context_), "console", console);
}

void JsRuntime::installTimers() {
  JSObjectRef global = JSContextGetGlobalObject(context_);
  setProperty(
      context_, global, "setTimeout",
      makeFunction("setTimeout", [this](JSContextRef context, const Arguments& arguments, JSValueRef* exception) {
        return setTimeout(context, arguments, exception);
      }));
  setProperty(context_, global, "clearTimeout",
              makeFunction("clearTimeout", [this](JSContextRef context, const Arguments& arguments, JSValueRef*) {
                return clearTimeout(context, arguments);
              }));
}

void JsRuntime::installHost() {
  host_ = JSObjectMake(context_, nullptr, nullptr);
  setProperty(context_, host_, "modules", JSObjectMake(context_, nullptr, nullptr));
  setProperty(
      context_, host_, "registerRoot",
      makeFunction("registerRoot", [this](JSContextRef context, const Arguments& arguments, JSValueRef* exception) {
        return registerRoot(context, arguments, exception);
      }));
  setProperty(context_, host_, "exit",
              makeFunction("exit", [](JSContextRef context, const Arguments& arguments, JSValueRef*) {
                return exitRun(context, arguments);
              }));
  setProperty(context_, JSContextGetGlobalObject(context_), "Host", host_);

  // The rejection reason is taken from the second argument. A call with fewer arguments passes
  // null, so the report carries no value.
  JSObjectRef onUnhandled =
      makeFunction("unhandledRejection", [this](JSContextRef, const Arguments& arguments, JSValueRef*) -> JSValueRef {
        reportFatal("Unhandled promise rejection", arguments.size() > 1 ? arguments[1] : nullptr);
        return nullptr;
      });
  JSGlobalContextSetUnhandledRejectionCallback(context_, onUnhandled, nullptr);
}

JSValueRef JsRuntime::setTimeout(JSContextRef context, const std::vector<JSValueRef>& arguments,
                                 JSValueRef* exception) {
  // A missing or non-function callback throws a TypeError back to the caller.
  JSObjectRef callback = arguments.empty() ? nullptr : JSValueToObject(context, arguments[0], nullptr);
  if (!callback || !JSObjectIsFunction(context, callback)) {
    *exception = makeTypeError(context, "setTimeout expects a function");
    return nullptr;
  }
  double delay = 0;
  if (arguments.size() > 1) {
    // A delay whose conversion throws (a symbol, a throwing `valueOf`) throws here, as in a browser.
    delay = JSValueToNumber(context, arguments[1], exception);
    if (*exception) return nullptr;
  }
  JSValueProtect(context, callback);
  // The id is shared with the callback because it is only known once addTimer returns; the
  // callback needs it to remove its own entry.
  auto id = std::make_shared<foundation::RunLoop::TimerId>(0);
  *id = foundation::RunLoop::main().addTimer(timerDelay(delay), [this, id, callback] {
    // The entry is erased before the call. A clearTimeout of this id from inside the callback then
    // finds nothing and does not unprotect the callback a second time.
    timers_.erase(*id);
    call(callback, {});
    JSValueUnprotect(context_, callback);
  });
  // Recorded so clearTimeout and the destructor can cancel the timer and give back the protection.
  timers_[*id] = callback;
  return JSValueMakeNumber(context, static_cast<double>(*id));
}

JSValueRef JsRuntime::clearTimeout(JSContextRef context, const std::vector<JSValueRef>& arguments) {
  // Non-number ids are ignored silently, as are unknown or already fired ids below.
  if (arguments.empty() || !JSValueIsNumber(context, arguments[0])) return nullptr;
  // Only a whole number can name a timer; casting any other would be undefined.
  double number = JSValueToNumber(context, arguments[0], nullptr);
  // 9007199254740992 is 2^53, up to which every whole double is exact. NaN and negative numbers
  // fail the first test, 2.5 fails the second, and each returns with no effect.
  if (!(number >= 0 && number <= 9007199254740992.0) || std::floor(number) != number) return nullptr;
  auto id = static_cast<foundation::RunLoop::TimerId>(number);
  auto it = timers_.find(id);
  if (it == timers_.end()) return nullptr;
  foundation::RunLoop::main().cancelTimer(id);
  JSValueUnprotect(context_, it->second);
  timers_.erase(it);
  return nullptr;
}

JSValueRef JsRuntime::registerRoot(JSContextRef context, const std::vector<JSValueRef>& arguments,
                                   JSValueRef* exception) {
  // Exactly two arguments are accepted, a string name and a function; anything else throws a
  // TypeError.
  JSObjectRef function = arguments.size() == 2 ? JSValueToObject(context, arguments[1], nullptr) : nullptr;
  if (arguments.size() != 2 || !JSValueIsString(context, arguments[0]) || !function ||
      !JSObjectIsFunction(context, function)) {
    *exception = makeTypeError(context, "Host.registerRoot expects (string, function)");
    return nullptr;
  }
  std::string name = toDisplayString(context, arguments[0]);
  JSValueProtect(context, function);
  // Registering a name again replaces its function. The new one is protected before the old one is
  // unprotected, so registering the same function again keeps it protected.
  if (auto old = roots_.find(name); old != roots_.end()) JSValueUnprotect(context, old->second);
  roots_[name] = function;
  return nullptr;
}

// Flushes standard output first, so the report follows what the bundle already logged. An Error is
// shown by its display string; any other value by describeJsValue, plus place when one is given.
// For an object with a numeric line, "url:line" and a column when numeric are added, using
// "<bundle>" when sourceURL is not a string, followed by its stack when that is a string. The run
// then stops with status 1.
void JsRuntime::reportFatal(const std::string& what, JSValueRef error, const std::string& place) {
  std::fflush(stdout);
  std::string report = what;
  if (error) {
    // Only an Error carries its message and place; any other value is shown as
    // the conversion lines show values, with the script it came from.
    bool isError = isErrorValue(context_, error);
    report += ": " + (isError ? toDisplayString(context_, error) : describeJsValue(context_, error));
    if (!isError && !place.empty()) report += "\n  at " + place + " (a value that is not an Error carries no line)";
    if (JSObjectRef object = JSValueIsObject(context_, error) ? JSValueToObject(context_, error, nullptr) : nullptr) {
      JSValueRef url = property(context_, object, "sourceURL");
      JSValueRef line = property(context_, object, "line");
      JSValueRef column = property(context_, object, "column");
      if (JSValueIsNumber(context_, line)) {
        report += "\n  at " + (JSValueIsString(context_, url) ? toDisplayString(context_, url) : "<bundle>") + ":" +
                  toDisplayString(context_, line);
        if (JSValueIsNumber(context_, column)) report += ":" + toDisplayString(context_, column);
      }
      JSValueRef stack = property(context_, object, "stack");
      if (JSValueIsString(context_, stack)) report += "\n" + toDisplayString(context_, stack);
    }
  }
  std::cerr << report << std::endl;
  foundation::RunLoop::main().stop(1);
}

bool JsRuntime::evaluate(const std::string& source, const foundation::URL& sourceURL) {
  JSValueRef exception = nullptr;
  // The source URL names the script in error locations, and line numbering starts at 1.
  JSEvaluateScript(context_, JsString(source).get(), nullptr, JsString(sourceURL.absoluteString()).get(), 1,
                   &exception);
  if (exception) {
    // The URL is passed as the place, so a thrown value that is not an Error still names its
    // script.
    reportFatal("Uncaught error in bundle", exception, sourceURL.absoluteString());
    return false;
  }
  return true;
}

bool JsRuntime::runApplication(const std::string& name, int rootTag, const Value& initialProps) {
  auto it = roots_.find(name);
  // An unregistered name is reported on standard error and stops the run with status 1.
  if (it == roots_.end()) {
    std::fflush(stdout);
    std::cerr << "No root component registered under \"" << name << "\"" << std::endl;
    foundation::RunLoop::main().stop(1);
    return false;
  }
  // The root function receives one object holding rootTag and initialProps; with the bridge's tag
  // that is rootTag 1 and the converted props.
  JSObjectRef props = JSObjectMake(context_, nullptr, nullptr);
  setProperty(context_, props, "rootTag", JSValueMakeNumber(context_, rootTag));
  setProperty(context_, props, "initialProps", toJSValue(context_, initialProps));
  call(it->second, {props});
  return true;
}

void JsRuntime::call(JSObjectRef function, const std::vector<JSValueRef>& arguments) {
  JSValueRef exception = nullptr;
  // Called with no this object. Any exception it throws is reported as fatal and ends the run with
  // status 1.
  JSObjectCallAsFunction(context_, function, nullptr, arguments.size(), arguments.data(), &exception);
  if (exception) reportFatal("Uncaught error", exception);
}

}  // namespace host
