#pragma once

#include <atomic>
#include <memory>
#include <optional>

#include "platform/foundation/error.h"
#include "platform/foundation/notification_center.h"
#include "platform/host/promise.h"
#include "platform/netext/tunnel_provider_manager.h"

namespace capture {

// A tunnel call waiting for its tunnel: its promise blocks, the manager whose
// connection it watches and the token of its status observer.
//
// The observer and the path that registered it may try to settle the same call
// at the same moment; whichever comes first settles it, removes the observer
// and lets the blocks go, and every later attempt does nothing.
class PendingTunnelCall : public std::enable_shared_from_this<PendingTunnelCall> {
 public:
  PendingTunnelCall(std::shared_ptr<netext::TunnelProviderManager> manager, host::PromiseResolveBlock resolve,
                    host::PromiseRejectBlock reject);

  // Registers `onTunnelStatusChange` for the manager's connection, on the
  // operation queue current now (the posting thread when there is none).
  void observeStatus();
  // From now on a fall back to disconnected means the tunnel failed to come up.
  void startWasRequested() { startRequested_.store(true); }

  // Settle the call unless it has been settled already.
  void resolve();
  void reject(std::optional<foundation::Error> error);

  // Settles on connected, and on disconnected: as success after a stop or when
  // nothing was asked, as failure after a start request. Other statuses wait.
  void onTunnelStatusChange();

 private:
  bool claim() { return !settled_.exchange(true); }
  void removeObserver();

  std::shared_ptr<netext::TunnelProviderManager> manager_;
  host::PromiseResolveBlock resolve_;
  host::PromiseRejectBlock reject_;
  std::atomic<bool> settled_{false};
  std::atomic<bool> startRequested_{false};
  std::atomic<foundation::NotificationCenter::ObserverToken> observerToken_{0};  // 0: none held
};

}  // namespace capture
