#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/dispatch_queue.h"
#include "platform/foundation/monotonic_clock.h"

namespace editor {

// An action run on the trailing edge of a burst of calls: once `interval`
// has passed since the last call, and once per burst however late the checks
// run. One check at a time waits on `queue`; one that finds a later call
// waits again until the interval after it, and one that finds the action gone
// (its owner released it) does nothing.
class DebouncedAction {
 public:
  using Clock = foundation::MonotonicClock;

  DebouncedAction(Clock::duration interval, foundation::DispatchQueue& queue, std::function<void()> action);
  DebouncedAction(const DebouncedAction&) = delete;
  DebouncedAction& operator=(const DebouncedAction&) = delete;

  // debounceSchedule: notes the time; schedules a check at now plus the
  // interval unless one is waiting already.
  void operator()();

 private:
  struct State {
    Clock::time_point lastCall;
    Clock::duration interval;
    foundation::DispatchQueue* queue;
    std::function<void()> action;
    bool checkWaiting = false;
  };
  static void scheduleCheck(const std::shared_ptr<State>& state);
  static void debounceFireIfQuiet(const std::weak_ptr<State>& weakState);

  std::shared_ptr<State> state_;
};

}  // namespace editor
