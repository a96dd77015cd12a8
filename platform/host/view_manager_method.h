#pragma once

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/host/method_record.h"

namespace host {

// A call of a view-manager method with its arguments converted, waiting for its manager.
using ManagerCall = std::function<void(BridgeModule&)>;

// One exported method of a view manager: no promise blocks and no result.
// The JavaScript name is `jsName`, or the selector up to its first colon.
struct ViewManagerMethod {
  std::string jsName;
  std::string declaration;
  bool isSync = false;
  std::vector<std::string> argumentKinds;
  // None when the number or kinds of the arguments do not fit.
  std::function<std::optional<ManagerCall>(const Array&)> bind;

  std::string javaScriptName() const;
};

namespace detail {

template <typename Manager, typename Method, typename Parameters, size_t... I>
ViewManagerMethod makeManagerMethod(std::string jsName, std::string declaration, bool isSync, Method method,
                                    std::index_sequence<I...>) {
  ViewManagerMethod record{
      std::move(jsName), std::move(declaration), isSync, {Argument<std::tuple_element_t<I, Parameters>>::kind...}, {}};
  record.bind = [method](const Array& arguments) -> std::optional<ManagerCall> {
    if (arguments.size() != sizeof...(I)) return std::nullopt;
    std::tuple<std::optional<std::tuple_element_t<I, Parameters>>...> converted{
        Argument<std::tuple_element_t<I, Parameters>>::from(arguments[I])...};
    if (!(std::get<I>(converted).has_value() && ...)) return std::nullopt;
    return ManagerCall(
        [method, values = std::make_tuple(std::move(*std::get<I>(converted))...)](BridgeModule& manager) {
          (static_cast<Manager&>(manager).*method)(std::get<I>(values)...);
        });
  };
  return record;
}

}  // namespace detail

// The record of `void Manager::m(Args...)`, e.g. for "blur:(nonnull NSNumber *)node".
template <typename Manager, typename... Params>
ViewManagerMethod exportViewManagerMethod(std::string jsName, std::string declaration, bool isSync,
                                          void (Manager::*method)(Params...)) {
  using Parameters = std::tuple<std::decay_t<Params>...>;
  return detail::makeManagerMethod<Manager, decltype(method), Parameters>(
      std::move(jsName), std::move(declaration), isSync, method, std::make_index_sequence<sizeof...(Params)>{});
}

}  // namespace host
