#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace host {

// A value crossing the bridge: null, boolean, number, text, array or object.
using Value = nlohmann::ordered_json;  // objects keep the order of their members
using Array = Value::array_t;

// A value from the bundle that no bridge value stands for (a symbol, NaN, an
// object that holds itself, ...), kept as JavaScript shows it for the line
// that refuses it.
struct RefusedValue {
  std::string shown;
};

}  // namespace host
