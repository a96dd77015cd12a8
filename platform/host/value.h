#pragma once

#include <nlohmann/json.hpp>

namespace host {

// A value crossing the bridge: null, boolean, number, text, array or object.
using Value = nlohmann::ordered_json;  // objects keep the order of their members
using Array = Value::array_t;

}  // namespace host
