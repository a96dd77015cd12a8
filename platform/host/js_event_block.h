#pragma once

#include <JavaScriptCore/JavaScript.h>

#include <memory>

#include "platform/host/event_block.h"
#include "platform/host/js_runtime.h"

namespace host {

// The event block for a function of the bundle. The function stays protected
// from the collector while any copy of the block (or a call it queued) is
// held, and is unprotected on the engine's thread when the last one goes.
// Calling the block queues, on the main queue, the call of the function with
// the payload; nothing happens once `alive` has expired (the runtime is gone).
// Made on the engine's thread.
EventBlock makeEventBlock(JsRuntime& runtime, JSObjectRef function, std::weak_ptr<const void> alive);

}  // namespace host
