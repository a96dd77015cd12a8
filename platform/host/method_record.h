#pragma once

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/host/promise.h"
#include "platform/host/value.h"

namespace host {

class BridgeModule;

// Converting a bridge value into a method argument; none when the value is of
// another kind. Text and array arguments take null as "no value".
template <typename T>
struct Argument;

template <>
struct Argument<bool> {
  static constexpr const char* kind = "boolean";
  static std::optional<bool> from(const Value& value) {
    if (!value.is_boolean()) return std::nullopt;
    return value.get<bool>();
  }
};

template <>
struct Argument<double> {
  static constexpr const char* kind = "number";
  static std::optional<double> from(const Value& value) {
    if (!value.is_number()) return std::nullopt;
    return value.get<double>();
  }
};

template <>
struct Argument<std::optional<std::string>> {
  static constexpr const char* kind = "string or null";
  static std::optional<std::optional<std::string>> from(const Value& value) {
    if (value.is_null()) return std::optional<std::string>();
    if (!value.is_string()) return std::nullopt;
    return std::optional<std::string>(value.get<std::string>());
  }
};

template <>
struct Argument<std::optional<Array>> {
  static constexpr const char* kind = "array or null";
  static std::optional<std::optional<Array>> from(const Value& value) {
    if (value.is_null()) return std::optional<Array>();
    if (!value.is_array()) return std::nullopt;
    return std::optional<Array>(value.get<Array>());
  }
};

template <>
struct Argument<Value> {
  static constexpr const char* kind = "any";
  static std::optional<Value> from(const Value& value) { return value; }
};

// A call with its arguments converted, waiting for its module and promise blocks.
using BoundCall = std::function<void(BridgeModule&, PromiseResolveBlock, PromiseRejectBlock)>;

// One exported method: the JavaScript name (empty: the selector up to its first
// colon), the declaration the selector and argument names come from, the
// synchronous flag, the argument kinds, and the binder that converts
// JavaScript arguments (none when their number or kinds do not fit).
struct MethodRecord {
  std::string jsName;
  std::string declaration;
  bool isSync = false;
  std::vector<std::string> argumentKinds;
  std::function<std::optional<BoundCall>(const Array&)> bind;
};

namespace detail {

template <typename Module, typename Method, typename Parameters, size_t... I>
MethodRecord makeRecord(std::string jsName, std::string declaration, bool isSync, Method method,
                        std::index_sequence<I...>) {
  MethodRecord record{
      std::move(jsName), std::move(declaration), isSync, {Argument<std::tuple_element_t<I, Parameters>>::kind...}, {}};
  record.bind = [method](const Array& arguments) -> std::optional<BoundCall> {
    if (arguments.size() != sizeof...(I)) return std::nullopt;
    std::tuple<std::optional<std::tuple_element_t<I, Parameters>>...> converted{
        Argument<std::tuple_element_t<I, Parameters>>::from(arguments[I])...};
    if (!(std::get<I>(converted).has_value() && ...)) return std::nullopt;
    return BoundCall([method, values = std::make_tuple(std::move(*std::get<I>(converted))...)](
                         BridgeModule& module, PromiseResolveBlock resolve, PromiseRejectBlock reject) {
      (static_cast<Module&>(module).*method)(std::get<I>(values)..., std::move(resolve), std::move(reject));
    });
  };
  return record;
}

}  // namespace detail

// Builds the record of a promise method `void Module::m(Args..., resolve, reject)`.
template <typename Module, typename... Params>
MethodRecord exportMethod(std::string jsName, std::string declaration, bool isSync, void (Module::*method)(Params...)) {
  static_assert(sizeof...(Params) >= 2, "a promise method takes the resolve and reject blocks last");
  using Parameters = std::tuple<std::decay_t<Params>...>;
  static_assert(std::is_same_v<std::tuple_element_t<sizeof...(Params) - 2, Parameters>, PromiseResolveBlock> &&
                    std::is_same_v<std::tuple_element_t<sizeof...(Params) - 1, Parameters>, PromiseRejectBlock>,
                "a promise method takes the resolve and reject blocks last");
  return detail::makeRecord<Module, decltype(method), Parameters>(
      std::move(jsName), std::move(declaration), isSync, method, std::make_index_sequence<sizeof...(Params) - 2>{});
}

}  // namespace host
