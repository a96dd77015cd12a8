#pragma once

#include <JavaScriptCore/JavaScript.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/foundation/url.h"
#include "platform/host/value.h"

namespace host {

// The JavaScript engine of the host, on the main thread only: one global
// context with `console`, timers and the `Host` object.
class JsRuntime {
 public:
  // A native function; it may set `exception` and return null.
  using NativeFunction =
      std::function<JSValueRef(JSContextRef, const std::vector<JSValueRef>& arguments, JSValueRef* exception)>;

  JsRuntime();
  ~JsRuntime();
  JsRuntime(const JsRuntime&) = delete;
  JsRuntime& operator=(const JsRuntime&) = delete;

  JSGlobalContextRef context() const { return context_; }
  // The global `Host` object, for the host's parts to add to.
  JSObjectRef hostObject() const { return host_; }
  JSObjectRef makeFunction(const std::string& name, NativeFunction function);

  // Runs the bundle's source; a thrown error or syntax error is reported and
  // ends the run with status 1.
  bool evaluate(const std::string& source, const foundation::URL& sourceURL);
  // Calls the root component registered under `name` with {rootTag, initialProps}.
  bool runApplication(const std::string& name, int rootTag, const Value& initialProps);
  // Calls a function the bundle handed over; a throw is reported and ends the run.
  void call(JSObjectRef function, const std::vector<JSValueRef>& arguments);

  // Prints an uncaught error with its position and stack and ends the run with status 1.
  void reportFatal(const std::string& what, JSValueRef error, const std::string& place = {});

 private:
  void installConsole();
  void installTimers();
  void installHost();
  JSValueRef setTimeout(JSContextRef context, const std::vector<JSValueRef>& arguments, JSValueRef* exception);
  JSValueRef clearTimeout(JSContextRef context, const std::vector<JSValueRef>& arguments);
  JSValueRef registerRoot(JSContextRef context, const std::vector<JSValueRef>& arguments, JSValueRef* exception);

  JSGlobalContextRef context_;
  JSObjectRef host_ = nullptr;
  std::map<std::string, JSObjectRef> roots_;  // protected while the runtime lives
  std::map<unsigned long long, JSObjectRef> timers_;
};

}  // namespace host
