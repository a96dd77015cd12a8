#pragma once

#include <functional>

#include "platform/host/value.h"

namespace host {

// The host's bubbling event block: a view calls it on the main thread with
// the event's payload, a dictionary. The block made for a JavaScript function
// queues the call of that function on the main queue, so it runs after the
// JavaScript call under way has returned.
using EventBlock = std::function<void(Value payload)>;

}  // namespace host
