#include "capture/pending_tunnel_call.h"

#include "platform/foundation/operation_queue.h"

namespace capture {

using foundation::NotificationCenter;
using netext::VPNStatus;

PendingTunnelCall::PendingTunnelCall(std::shared_ptr<netext::TunnelProviderManager> manager,
                                     host::PromiseResolveBlock resolve, host::PromiseRejectBlock reject)
    : manager_(std::move(manager)), resolve_(std::move(resolve)), reject_(std::move(reject)) {}

void PendingTunnelCall::observeStatus() {
  // The block holds the call until the observer is removed.
  auto token = NotificationCenter::defaultCenter().addObserverForName(
      netext::VPNStatusDidChangeNotification, manager_->connection().get(), foundation::OperationQueue::current(),
      [self = shared_from_this()](const foundation::Notification&) { self->onTunnelStatusChange(); });
  observerToken_.store(token);
  // A notification on another thread may have settled the call before the
  // token was kept; then nobody else will remove the observer.
  if (settled_.load()) removeObserver();
}

void PendingTunnelCall::removeObserver() {
  if (auto token = observerToken_.exchange(0)) NotificationCenter::defaultCenter().removeObserver(token);
}

void PendingTunnelCall::resolve() {
  if (!claim()) return;
  removeObserver();
  auto resolve = std::move(resolve_);
  reject_ = nullptr;
  resolve(nullptr);
}

void PendingTunnelCall::reject(std::optional<foundation::Error> error) {
  if (!claim()) return;
  removeObserver();
  auto reject = std::move(reject_);
  resolve_ = nullptr;
  reject(std::nullopt, std::nullopt, std::move(error));
}

void PendingTunnelCall::onTunnelStatusChange() {
  switch (manager_->connection()->status()) {
    case VPNStatus::connected:
      return resolve();
    case VPNStatus::disconnected:
      // A start that ends disconnected did not bring the tunnel up: not a success.
      if (startRequested_.load()) return reject(std::nullopt);
      return resolve();
    default:
      return;  // still on its way
  }
}

}  // namespace capture
