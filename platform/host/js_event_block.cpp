/*
 * Wraps a bundle function as an event block. The function is protected once inside a shared
 * ProtectedFunction, held by every copy of the block and by every call it queues. Each call goes
 * through the main queue. The protection is given up when the last holder goes: directly on the
 * engine's thread, or through the main queue from any other thread.
 */
#include "platform/host/js_event_block.h"

#include <thread>

#include "platform/foundation/dispatch_queue.h"
#include "platform/host/js_value_conversion.h"

namespace host {
namespace {

class ProtectedFunction {
 public:
  ProtectedFunction(JsRuntime& runtime, JSObjectRef function, std::weak_ptr<const void> alive)
      : runtime_(runtime), function_(function), alive_(std::move(alive)), engineThread_(std::this_thread::get_id()) {
    JSValueProtect(runtime_.context(), function_);
  }
  ~ProtectedFunction() {
    // Destroyed on the thread that created it, it unprotects at once. From any other thread the
    // release is queued to the main queue, with the runtime captured by reference.
    if (std::this_thread::get_id() == engineThread_) {
      release(runtime_, function_, alive_);
      return;
    }
    foundation::DispatchQueue::main().async(
        [&runtime = runtime_, function = function_, alive = alive_] { release(runtime, function, alive); });
  }
  ProtectedFunction(const ProtectedFunction&) = delete;
  ProtectedFunction& operator=(const ProtectedFunction&) = delete;

  // On the engine's thread.
  void call(const Value& payload) const {
    // Once the runtime's alive token has expired the call does nothing, since the engine it would
    // reach is gone.
    if (alive_.expired()) return;
    JSContextRef context = runtime_.context();
    JSValueRef argument = toJSValue(context, payload);
    // The argument list lives in native memory until the engine has taken it.
    JSValueProtect(context, argument);
    runtime_.call(function_, {argument});
    JSValueUnprotect(context, argument);
  }

 private:
  static void release(JsRuntime& runtime, JSObjectRef function, const std::weak_ptr<const void>& alive) {
    // Skips unprotecting once alive has expired, since the runtime holding the context is gone.
    if (!alive.expired()) JSValueUnprotect(runtime.context(), function);
  }

  JsRuntime& runtime_;
  JSObjectRef function_;
  std::weak_ptr<const void> alive_;
  std::thread::id engineThread_;
};

}  // namespace

EventBlock makeEventBlock(JsRuntime& runtime, JSObjectRef function, std::weak_ptr<const void> alive) {
  auto held = std::make_shared<const ProtectedFunction>(runtime, function, std::move(alive));
  return [held](Value payload) {
    foundation::DispatchQueue::main().async([held, payload = std::move(payload)] { held->call(payload); });
  };
}

}  // namespace host
