#pragma once

#include <JavaScriptCore/JavaScript.h>

namespace host {

// The engine's own functions the host reads values and throws errors with,
// taken from a context's globals before any bundle code runs there: a bundle
// that replaces `Object.keys` or `TypeError` changes neither how the host
// reads its values nor what the host throws.
struct JsIntrinsics {
  JSObjectRef objectKeys = nullptr;  // Object.keys
  JSObjectRef typeError = nullptr;   // TypeError
  JSObjectRef string = nullptr;      // String
};

// Takes them from the context's globals and keeps them, protected, until
// `forgetIntrinsics`, which must come before the context is released.
void keepIntrinsics(JSGlobalContextRef context);
void forgetIntrinsics(JSGlobalContextRef context);

// Those kept for the context; for another context, what its globals hold now
// (null for one that is missing).
JsIntrinsics intrinsicsOf(JSContextRef context);

}  // namespace host
