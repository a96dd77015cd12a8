#pragma once

#include <cstdint>
#include <functional>

#include "platform/foundation/monotonic_clock.h"

namespace foundation {

// The main thread's run loop: drains the main queue, fires main-thread timers
// and ends when nothing can happen any more (or when stopped with a status).
// Timers and delayed work read `MonotonicClock`; under a test clock a future
// deadline cannot come by itself, so it no longer keeps the run going.
class RunLoop {
 public:
  using Clock = MonotonicClock;
  using TimerId = std::uint64_t;

  static RunLoop& main();

  // Runs on the calling thread (the main thread) until `stop` or until idle:
  // no queued or scheduled work anywhere, no timer and no keep-alive held.
  // Returns the status given to `stop`, 0 when it ended idle.
  int run();
  void stop(int status);

  // Main-thread timers; `cancelTimer` of a fired or unknown id does nothing.
  TimerId addTimer(Clock::duration delay, std::function<void()> fire);
  TimerId addTimerAt(Clock::time_point deadline, std::function<void()> fire);
  void cancelTimer(TimerId id);

  // Something outside the queues (an unsettled call, say) that keeps the loop alive.
  void retainActivity();
  void releaseActivity();

  // Work accounting used by the dispatch queues: every queued or scheduled
  // item counts until it has run.
  void workBegan();
  void workEnded();
  // Delayed work of the other queues, counted until it is handed to its queue.
  void deadlineScheduled();
  void deadlineReached();

  void enqueueMain(std::function<void()> work);

 private:
  RunLoop() = default;
  struct State;
  State& state();
};

}  // namespace foundation
