#include "platform/foundation/run_loop.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "platform/foundation/spin_wait.h"

namespace foundation {

struct RunLoop::State {
  std::mutex mutex;
  std::condition_variable wake;
  std::deque<std::function<void()>> mainWork;
  std::atomic<size_t> mainQueued{0};  // mainWork.size(), readable without the lock
  std::multimap<Clock::time_point, TimerId> timersByDeadline;
  std::map<TimerId, std::function<void()>> timers;
  TimerId nextTimer = 1;
  // Queued or scheduled items on any queue, main included. Counted without the
  // lock on every hand-over; the lock is taken only to announce the last one.
  std::atomic<long> outstandingWork{0};
  std::atomic<long> activities{0};  // like outstandingWork: the lock only for the last one
  std::atomic<long> deadlines{0};   // delayed items of other queues not yet handed over
  std::optional<int> stopStatus;
};

RunLoop& RunLoop::main() {
  static RunLoop loop;
  return loop;
}

RunLoop::State& RunLoop::state() {
  // Never destroyed: worker threads may still report finished work while the process exits.
  static State* s = [] {
    auto* state = new State;
    MonotonicClock::addWakeHook([state] {
      std::lock_guard lock(state->mutex);
      state->wake.notify_all();
    });
    return state;
  }();
  return *s;
}

void RunLoop::workBegan() { state().outstandingWork.fetch_add(1, std::memory_order_relaxed); }

void RunLoop::workEnded() {
  auto& s = state();
  if (s.outstandingWork.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    std::lock_guard lock(s.mutex);  // orders the wake-up after the loop's last look
    s.wake.notify_all();
  }
}

void RunLoop::deadlineScheduled() { state().deadlines.fetch_add(1, std::memory_order_relaxed); }

void RunLoop::deadlineReached() {
  auto& s = state();
  if (s.deadlines.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    std::lock_guard lock(s.mutex);
    s.wake.notify_all();
  }
}

void RunLoop::retainActivity() { state().activities.fetch_add(1, std::memory_order_relaxed); }

void RunLoop::releaseActivity() {
  auto& s = state();
  if (s.activities.fetch_sub(1, std::memory_order_acq_rel) == 1) {
    std::lock_guard lock(s.mutex);
    s.wake.notify_all();
  }
}

void RunLoop::enqueueMain(std::function<void()> work) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  s.mainWork.push_back(std::move(work));
  s.mainQueued.fetch_add(1, std::memory_order_release);
  s.wake.notify_all();
}

RunLoop::TimerId RunLoop::addTimer(Clock::duration delay, std::function<void()> fire) {
  return addTimerAt(Clock::deadlineAfter(delay), std::move(fire));
}

RunLoop::TimerId RunLoop::addTimerAt(Clock::time_point deadline, std::function<void()> fire) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  TimerId id = s.nextTimer++;
  s.timers.emplace(id, std::move(fire));
  s.timersByDeadline.emplace(deadline, id);
  s.wake.notify_all();
  return id;
}

void RunLoop::cancelTimer(TimerId id) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (s.timers.erase(id) == 0) return;
  std::erase_if(s.timersByDeadline, [id](const auto& entry) { return entry.second == id; });
  s.wake.notify_all();
}

void RunLoop::stop(int status) {
  auto& s = state();
  std::lock_guard lock(s.mutex);
  if (!s.stopStatus) s.stopStatus = status;
  s.wake.notify_all();
}

int RunLoop::run() {
  auto& s = state();
  std::unique_lock lock(s.mutex);
  bool spun = false;
  for (;;) {
    if (s.stopStatus) return *std::exchange(s.stopStatus, std::nullopt);
    if (!s.mainWork.empty()) {
      auto work = std::move(s.mainWork.front());
      s.mainWork.pop_front();
      s.mainQueued.fetch_sub(1, std::memory_order_relaxed);
      lock.unlock();
      work();
      work = nullptr;  // what it captured may post work of its own
      lock.lock();
      spun = false;
      continue;
    }
    if (!s.timersByDeadline.empty() && s.timersByDeadline.begin()->first <= Clock::now()) {
      TimerId id = s.timersByDeadline.begin()->second;
      s.timersByDeadline.erase(s.timersByDeadline.begin());
      auto fire = std::move(s.timers.at(id));
      s.timers.erase(id);
      lock.unlock();
      fire();
      fire = nullptr;
      lock.lock();
      spun = false;
      continue;
    }
    bool manual = Clock::isManual();
    if (s.outstandingWork == 0 && s.activities == 0 && (manual || (s.timers.empty() && s.deadlines == 0))) {
      return 0;
    }
    if (s.outstandingWork > 0 && !spun) {
      // Work elsewhere is likely to post back soon; look again before sleeping.
      lock.unlock();
      spinBriefly([&s] { return s.mainQueued.load(std::memory_order_acquire) > 0; });
      lock.lock();
      spun = true;
      continue;
    }
    spun = false;
    if (s.timersByDeadline.empty() || manual) {
      s.wake.wait(lock);
    } else {
      s.wake.wait_until(lock, s.timersByDeadline.begin()->first);
    }
  }
}

}  // namespace foundation
