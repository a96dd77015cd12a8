#include "platform/foundation/operation_queue.h"

namespace foundation {
namespace {

// Serial queues are shared; the main and global queues are never destroyed,
// so a handle that does not own them is safe.
std::shared_ptr<DispatchQueue> sharedHandle(DispatchQueue& queue) {
  if (auto owned = queue.weak_from_this().lock()) return owned;
  return std::shared_ptr<DispatchQueue>(&queue, [](DispatchQueue*) {});
}

}  // namespace

OperationQueue::OperationQueue(std::shared_ptr<DispatchQueue> underlyingQueue)
    : underlyingQueue_(std::move(underlyingQueue)) {}

std::shared_ptr<OperationQueue> OperationQueue::current() {
  DispatchQueue* queue = DispatchQueue::current();
  if (!queue) return nullptr;
  return std::make_shared<OperationQueue>(sharedHandle(*queue));
}

}  // namespace foundation
