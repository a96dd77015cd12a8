/*
 * Takes Object.keys, TypeError and String from a context's globals, protects them, and records
 * them per global context in a process-wide list guarded by a mutex. Lookups search that list
 * first and otherwise read the globals as they are now. Forgetting a context unprotects its
 * functions and removes its entry.
 */
#include "platform/host/js_intrinsics.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/host/js_string.h"

namespace host {
namespace {

struct Kept {
  std::mutex mutex;
  std::vector<std::pair<JSGlobalContextRef, JsIntrinsics>> contexts;
};

Kept& kept() {
  static Kept* instance = new Kept;  // used until the process exits
  return *instance;
}

// Returns null for a null object, a throwing getter, or a member that is not an object. A missing
// link such as no global Object therefore makes the whole chain null rather than failing.
JSObjectRef objectMember(JSContextRef context, JSObjectRef object, const char* name) {
  if (!object) return nullptr;
  JSValueRef exception = nullptr;
  JSValueRef member = JSObjectGetProperty(context, object, JsString(name).get(), &exception);
  if (exception || !member || !JSValueIsObject(context, member)) return nullptr;
  return JSValueToObject(context, member, nullptr);
}

JsIntrinsics fromGlobals(JSContextRef context) {
  JSObjectRef global = JSContextGetGlobalObject(context);
  return {objectMember(context, objectMember(context, global, "Object"), "keys"),
          objectMember(context, global, "TypeError"), objectMember(context, global, "String")};
}

// Null members, which fromGlobals yields for missing globals, are skipped, so protect and
// unprotect only ever see real functions.
void forEachFunction(const JsIntrinsics& intrinsics, auto&& action) {
  for (JSObjectRef function : {intrinsics.objectKeys, intrinsics.typeError, intrinsics.string}) {
    if (function) action(function);
  }
}

}  // namespace

void keepIntrinsics(JSGlobalContextRef context) {
  JsIntrinsics intrinsics = fromGlobals(context);
  forEachFunction(intrinsics, [&](JSObjectRef function) { JSValueProtect(context, function); });
  std::lock_guard lock(kept().mutex);
  kept().contexts.emplace_back(context, intrinsics);
}

void forgetIntrinsics(JSGlobalContextRef context) {
  std::lock_guard lock(kept().mutex);
  auto& contexts = kept().contexts;
  auto it = std::ranges::find(contexts, context, &std::pair<JSGlobalContextRef, JsIntrinsics>::first);
  if (it == contexts.end()) return;
  forEachFunction(it->second, [&](JSObjectRef function) { JSValueUnprotect(context, function); });
  contexts.erase(it);
}

JsIntrinsics intrinsicsOf(JSContextRef context) {
  // The key is the global context, so a call made with any context of the same global finds the
  // kept entry.
  JSGlobalContextRef global = JSContextGetGlobalContext(context);
  {
    std::lock_guard lock(kept().mutex);
    auto& contexts = kept().contexts;
    auto it = std::ranges::find(contexts, global, &std::pair<JSGlobalContextRef, JsIntrinsics>::first);
    if (it != contexts.end()) return it->second;
  }
  // An unknown context gets its globals' current values, which a bundle may already have replaced.
  return fromGlobals(context);
}

}  // namespace host
