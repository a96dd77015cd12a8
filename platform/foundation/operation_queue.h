#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/dispatch_queue.h"

namespace foundation {

// An operation queue over one of our dispatch queues. Every work item runs as
// an operation of the queue it was sent to, so the queue that runs the caller
// is its current operation queue. It does not keep a serial queue alive:
// operations sent after that queue is gone are dropped.
class OperationQueue {
 public:
  using Operation = std::function<void()>;

  // The queue that runs the calling work item; null outside all of our queues.
  static std::shared_ptr<OperationQueue> current();

  explicit OperationQueue(DispatchQueue& underlyingQueue);

  void addOperation(Operation operation) const;
  // Identity only; null once a serial queue is gone.
  const DispatchQueue* underlyingQueue() const;

 private:
  DispatchQueue* lasting_ = nullptr;     // the main and global queues, never destroyed
  std::weak_ptr<DispatchQueue> shared_;  // a serial queue
};

}  // namespace foundation
