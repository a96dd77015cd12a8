#pragma once

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>

#include "platform/foundation/error.h"
#include "platform/foundation/notification_center.h"
#include "platform/host/promise.h"
#include "platform/netext/simulated_tunnels.h"
#include "platform/netext/tunnel_provider_manager.h"

namespace capture::testing {

// What a promise was settled with, and how often either block was called.
struct Settlement {
  bool resolved = false;
  host::Value value;
  bool codeOrMessage = false;
  std::optional<foundation::Error> error;
  const foundation::DispatchQueue* queue = nullptr;  // where the settling block ran
};

// A promise pair for one call. The blocks hold the shared state, so its use
// count tells whether the call still keeps them.
class PromiseProbe {
 public:
  PromiseProbe() : state_(std::make_shared<State>()) {}

  host::PromiseResolveBlock resolveBlock() const {
    return [state = state_](host::Value value) {
      state->settle({true, std::move(value), false, std::nullopt, foundation::DispatchQueue::current()});
    };
  }
  host::PromiseRejectBlock rejectBlock() const {
    return [state = state_](auto code, auto message, auto error) {
      state->settle({false, nullptr, code.has_value() || message.has_value(), std::move(error),
                     foundation::DispatchQueue::current()});
    };
  }

  // Waits for the first settlement; none when it does not come in time.
  std::optional<Settlement> wait(std::chrono::seconds limit = std::chrono::seconds(20)) {
    if (settled_.wait_for(limit) != std::future_status::ready) return std::nullopt;
    return settled_.get();
  }
  int settleCount() const { return state_->count.load(); }
  bool blocksReleased() const { return state_.use_count() == 1; }

 private:
  struct State {
    std::atomic<int> count = 0;
    std::promise<Settlement> first;
    void settle(Settlement settlement) {
      if (count.fetch_add(1) == 0) first.set_value(std::move(settlement));
    }
  };
  std::shared_ptr<State> state_;
  std::shared_future<Settlement> settled_ = state_->first.get_future().share();
};

// Lets everything already queued on the layer's queue run: completions,
// notifications and the observer operations they queued there.
inline void drainLayerQueue() {
  std::promise<void> drained;
  netext::networkExtensionQueue().async([&] { drained.set_value(); });
  drained.get_future().wait();
}

// Waits until the connection reports `status`; false when it does not in time.
inline bool waitForStatus(const netext::VPNConnection& connection, netext::VPNStatus status) {
  auto reached = std::make_shared<std::promise<void>>();
  auto once = std::make_shared<std::atomic<bool>>(false);
  auto check = [&connection, status, reached, once] {
    if (connection.status() == status && !once->exchange(true)) reached->set_value();
  };
  auto& center = foundation::NotificationCenter::defaultCenter();
  auto token = center.addObserverForName(netext::VPNStatusDidChangeNotification, &connection, nullptr,
                                         [check](const auto&) { check(); });
  check();
  bool ok = reached->get_future().wait_for(std::chrono::seconds(20)) == std::future_status::ready;
  center.removeObserver(token);
  return ok;
}

// The saved managers; empty when there are none or loading fails.
inline netext::TunnelProviderManager::Managers loadAllManagers() {
  std::promise<netext::TunnelProviderManager::Managers> loaded;
  netext::TunnelProviderManager::loadAllFromPreferences(
      [&](std::optional<netext::TunnelProviderManager::Managers> managers, auto) {
        loaded.set_value(std::move(managers).value_or(netext::TunnelProviderManager::Managers{}));
      });
  return loaded.get_future().get();
}

inline std::shared_ptr<netext::TunnelProviderManager> loadFirstManager() {
  auto managers = loadAllManagers();
  return managers.empty() ? nullptr : managers.front();
}

}  // namespace capture::testing
