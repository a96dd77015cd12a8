#pragma once

#include <chrono>
#include <functional>

namespace foundation {

// The one monotonic clock that delayed work and run-loop timers read. It is
// the machine's steady clock unless a `TestClock` is installed, which lets a
// test move time exactly instead of waiting for it.
class MonotonicClock {
 public:
  using duration = std::chrono::steady_clock::duration;
  using time_point = std::chrono::steady_clock::time_point;

  static time_point now();
  // `now()` moved on by `delay`, held at the clock's last (or first) reading
  // where the sum would leave its range, so no delay can wrap a deadline round.
  static time_point deadlineAfter(duration delay);
  // True while a test clock is installed: time then moves only when the test says so.
  static bool isManual();

  // Called (on the thread that moves the clock) whenever a test clock is
  // installed, advanced or removed, so that waiters can look at their deadlines
  // again. For the process-lifetime schedulers only; never removed.
  static void addWakeHook(std::function<void()> hook);
};

// Installs a manual reading of `MonotonicClock` for its lifetime. It starts at
// the real time of its construction and moves only by `advance`. One at a time.
class TestClock {
 public:
  TestClock();
  ~TestClock();
  TestClock(const TestClock&) = delete;
  TestClock& operator=(const TestClock&) = delete;

  void advance(MonotonicClock::duration by);
  MonotonicClock::time_point now() const { return MonotonicClock::now(); }
};

}  // namespace foundation
