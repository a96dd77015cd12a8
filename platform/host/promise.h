#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/foundation/error.h"
#include "platform/host/value.h"

namespace host {

// The two blocks of a promise-returning method; either may be called from any
// thread. Only the first call of either block settles the promise.
using PromiseResolveBlock = std::function<void(Value result)>;
using PromiseRejectBlock = std::function<void(std::optional<std::string> code, std::optional<std::string> message,
                                              std::optional<foundation::Error> error)>;

}  // namespace host
