/*
 * One process-wide switch picks between the steady clock and a manual reading held in atomics.
 * TestClock turns the switch, sets and moves the reading, and after each change runs every
 * registered wake hook so schedulers look at their deadlines again.
 */
#include "platform/foundation/monotonic_clock.h"

#include <atomic>
#include <cassert>
#include <mutex>
#include <vector>

namespace foundation {
namespace {

// The manual reading in nanoseconds since the steady clock's epoch; valid while `manual`.
std::atomic<bool> manual{false};
std::atomic<MonotonicClock::duration::rep> manualTicks{0};

struct Hooks {
  std::mutex mutex;
  std::vector<std::function<void()>> hooks;
};

Hooks& hooks() {
  static Hooks* all = new Hooks;  // schedulers that live as long as the process use it
  return *all;
}

void wakeAll() {
  // Hooks are copied under the lock and run outside it, so a hook may add another hook or take its
  // own locks without deadlocking here.
  std::vector<std::function<void()>> copy;
  {
    std::lock_guard lock(hooks().mutex);
    copy = hooks().hooks;
  }
  for (auto& hook : copy) hook();
}

}  // namespace

MonotonicClock::time_point MonotonicClock::now() {
  if (manual.load(std::memory_order_acquire)) return time_point(duration(manualTicks.load(std::memory_order_acquire)));
  return std::chrono::steady_clock::now();
}

MonotonicClock::time_point MonotonicClock::deadlineAfter(duration delay) {
  time_point base = now();
  // Near the top of the range, a reading of max minus 5 ticks plus a delay of 10 ticks gives max
  // instead of wrapping.
  if (delay > duration::zero() && base > time_point::max() - delay) return time_point::max();
  if (delay < duration::zero() && base < time_point::min() - delay) return time_point::min();
  return base + delay;
}

bool MonotonicClock::isManual() { return manual.load(std::memory_order_acquire); }

void MonotonicClock::addWakeHook(std::function<void()> hook) {
  std::lock_guard lock(hooks().mutex);
  hooks().hooks.push_back(std::move(hook));
}

TestClock::TestClock() {
  assert(!manual.load() && "one test clock at a time");
  // The reading is stored before the switch with release order, so a reader that sees the switch
  // on also sees the starting reading.
  manualTicks.store(std::chrono::steady_clock::now().time_since_epoch().count(), std::memory_order_release);
  manual.store(true, std::memory_order_release);
  wakeAll();
}

TestClock::~TestClock() {
  manual.store(false, std::memory_order_release);
  wakeAll();
}

void TestClock::advance(MonotonicClock::duration by) {
  // A zero or negative step leaves the reading where it is but still wakes the hooks.
  if (by > MonotonicClock::duration::zero()) manualTicks.fetch_add(by.count(), std::memory_order_acq_rel);
  wakeAll();
}

}  // namespace foundation
