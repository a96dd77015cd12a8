#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/dispatch_queue.h"
#include "platform/foundation/monotonic_clock.h"

namespace editor {

// An action run on the trailing edge of a burst of calls: once `interval`
// has passed since the last call. Each call schedules its own check on
// `queue`; a check that finds a later call did not pass does nothing, and one
// that finds the action gone (its owner released it) does nothing either.
class DebouncedAction {
 public:
  using Clock = foundation::MonotonicClock;

  DebouncedAction(Clock::duration interval, foundation::DispatchQueue& queue, std::function<void()> action);
  DebouncedAction(const DebouncedAction&) = delete;
  DebouncedAction& operator=(const DebouncedAction&) = delete;

  // debounceSchedule: notes the time and schedules one check at now plus the interval.
  void operator()();

 private:
  struct State {
    Clock::time_point lastCall;
    Clock::duration interval;
    foundation::DispatchQueue* queue;
    std::function<void()> action;
  };
  static void debounceFireIfQuiet(const std::weak_ptr<State>& weakState);

  std::shared_ptr<State> state_;
};

}  // namespace editor
