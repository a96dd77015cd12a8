#include "platform/foundation/operation_queue.h"

namespace foundation {

// Holding a serial queue from one of its own operations could make that
// operation the queue's last owner, and a queue cannot end on its own thread.
OperationQueue::OperationQueue(DispatchQueue& underlyingQueue) : shared_(underlyingQueue.weak_from_this()) {
  if (shared_.expired()) lasting_ = &underlyingQueue;
}

std::shared_ptr<OperationQueue> OperationQueue::current() {
  DispatchQueue* queue = DispatchQueue::current();
  if (!queue) return nullptr;
  return std::make_shared<OperationQueue>(*queue);
}

void OperationQueue::addOperation(Operation operation) const {
  if (lasting_) return lasting_->async(std::move(operation));
  if (auto queue = shared_.lock()) queue->async(std::move(operation));
}

const DispatchQueue* OperationQueue::underlyingQueue() const {
  if (lasting_) return lasting_;
  return shared_.lock().get();
}

}  // namespace foundation
