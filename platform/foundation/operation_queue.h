#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/dispatch_queue.h"

namespace foundation {

// An operation queue over one of our dispatch queues. Every work item runs as
// an operation of the queue it was sent to, so the queue that runs the caller
// is its current operation queue.
class OperationQueue {
 public:
  using Operation = std::function<void()>;

  // The queue that runs the calling work item; null outside all of our queues.
  static std::shared_ptr<OperationQueue> current();

  explicit OperationQueue(std::shared_ptr<DispatchQueue> underlyingQueue);

  void addOperation(Operation operation) { underlyingQueue_->async(std::move(operation)); }
  DispatchQueue& underlyingQueue() const { return *underlyingQueue_; }

 private:
  std::shared_ptr<DispatchQueue> underlyingQueue_;
};

}  // namespace foundation
