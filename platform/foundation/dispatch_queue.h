#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/monotonic_clock.h"

namespace foundation {

enum class QualityOfService { userInteractive, userInitiated, standard, utility, background };

// A queue of work items, shaped like the platform's dispatch queues: the main
// queue (drained by the main thread's run loop), serial queues with a thread of
// their own, and global concurrent queues by quality of service. Serial queues
// are shared objects; the main and global queues live as long as the process.
class DispatchQueue : public std::enable_shared_from_this<DispatchQueue> {
 public:
  using Work = std::function<void()>;
  using Clock = MonotonicClock;

  static DispatchQueue& main();
  static DispatchQueue& global(QualityOfService qos = QualityOfService::standard);
  static std::shared_ptr<DispatchQueue> makeSerial(std::string label);

  // The queue whose work item runs on the calling thread; null outside any queue.
  static DispatchQueue* current();

  virtual ~DispatchQueue() = default;
  DispatchQueue(const DispatchQueue&) = delete;
  DispatchQueue& operator=(const DispatchQueue&) = delete;

  virtual void async(Work work) = 0;
  // Queues `work` once `MonotonicClock` reaches `deadline`; the main queue's
  // delayed work waits as a run-loop timer.
  virtual void asyncAfter(Clock::time_point deadline, Work work);
  void asyncAfter(Clock::duration delay, Work work) { asyncAfter(Clock::deadlineAfter(delay), std::move(work)); }

  const std::string& label() const { return label_; }
  bool isMain() const { return this == &main(); }

 protected:
  explicit DispatchQueue(std::string label) : label_(std::move(label)) {}

 private:
  std::string label_;
};

}  // namespace foundation
