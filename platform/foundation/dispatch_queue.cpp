/*
 * Runs dispatch queues on three kinds of worker. The main queue posts to the main run loop.
 * ThreadedQueue runs a fixed pool of threads over one shared deque, with one thread for serial
 * queues and several for global ones. A single scheduler thread holds delayed work until its
 * deadline, then hands it to the queue's `async`. Each item is counted with the main run loop:
 * workBegan when queued and workEnded after `perform` runs it, while the scheduler reports
 * deadlines scheduled and reached.
 */
#include "platform/foundation/dispatch_queue.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/foundation/spin_wait.h"

namespace foundation {
namespace {

thread_local DispatchQueue* currentQueue = nullptr;

// Runs one counted work item as the current queue's.
// Runs one counted work item as the current queue's; what it captured is gone
// before the item stops counting.
void perform(DispatchQueue* queue, DispatchQueue::Work work) {
  // The previous value is restored afterwards, so a nested run leaves the outer queue current when
  // it returns.
  DispatchQueue* outer = currentQueue;
  currentQueue = queue;
  work();
  // Released here, before workEnded, so objects the item captured are destroyed while it still
  // counts as running.
  work = nullptr;
  currentQueue = outer;
  RunLoop::main().workEnded();
}

class MainQueue final : public DispatchQueue {
 public:
  MainQueue() : DispatchQueue("com.apple.main-thread") {}
  void async(Work work) override {
    // Counted before it is queued, so the run loop never sees an item's end without its start.
    RunLoop::main().workBegan();
    RunLoop::main().enqueueMain([this, work = std::move(work)]() mutable { perform(this, std::move(work)); });
  }
  void asyncAfter(Clock::time_point deadline, Work work) override {
    // The timer calls async at the deadline, which counts the item only then; the main queue's
    // delayed work does not use the deadline scheduler.
    RunLoop::main().addTimerAt(deadline, [this, work = std::move(work)]() mutable { async(std::move(work)); });
  }
};

// A fixed set of worker threads over one list of work; one worker makes it serial.
class ThreadedQueue final : public DispatchQueue {
 public:
  ThreadedQueue(std::string label, unsigned workers) : DispatchQueue(std::move(label)) {
    for (unsigned i = 0; i < workers; ++i) {
      // Threads start once the mutex, condition and list exist, since drain uses them at once.
      threads_.emplace_back([this](std::stop_token stop) { drain(stop); });
    }
  }
  ~ThreadedQueue() override {
    // Stopping wakes every waiting worker; the jthreads join in their own destructor, which runs
    // before the other members go because threads_ is declared last.
    for (auto& thread : threads_) thread.request_stop();
    wake_.notify_all();
  }

  void async(Work work) override {
    RunLoop::main().workBegan();
    {
      std::lock_guard lock(mutex_);
      pending_.push_back(std::move(work));
      // Raised under the lock with release order, so a spinning worker that sees it can lock and
      // find the item.
      queued_.fetch_add(1, std::memory_order_release);
    }
    wake_.notify_one();
  }

 private:
  void drain(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
      if (pending_.empty()) {
        lock.unlock();
        // The count is polled without the lock first, so work that arrives soon after is taken
        // without sleeping; the wait after it still checks the list under the lock.
        spinBriefly([this] { return queued_.load(std::memory_order_acquire) > 0; });
        lock.lock();
        wake_.wait(lock, stop, [this] { return !pending_.empty(); });
        continue;
      }
      Work work = std::move(pending_.front());
      pending_.pop_front();
      queued_.fetch_sub(1, std::memory_order_relaxed);
      lock.unlock();
      // Run unlocked, so other workers take items meanwhile and the item may queue more work on
      // this queue.
      perform(this, std::move(work));
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::deque<Work> pending_;
  std::atomic<size_t> queued_{0};      // pending_.size(), readable without the lock
  std::vector<std::jthread> threads_;  // last: joined before the list goes
};

// One thread that hands delayed work to its queue when the deadline comes.
class DeadlineScheduler {
 public:
  static DeadlineScheduler& shared() {
    static DeadlineScheduler* scheduler = new DeadlineScheduler;  // outlives every queue
    return *scheduler;
  }
  void schedule(DispatchQueue::Clock::time_point deadline, DispatchQueue* queue, DispatchQueue::Work work) {
    // Counted before the entry is stored, so the run loop knows of pending delayed work.
    RunLoop::main().deadlineScheduled();
    {
      std::lock_guard lock(mutex_);
      due_.emplace(deadline, Entry{queue, std::move(work)});
      // Every new entry changes wakeups_, so a thread waiting for a later deadline wakes and
      // rechecks the earliest one.
      ++wakeups_;
    }
    wake_.notify_one();
  }

 private:
  struct Entry {
    DispatchQueue* queue;
    DispatchQueue::Work work;
  };
  DeadlineScheduler() : thread_([this](std::stop_token stop) { loop(stop); }) {
    // The clock's wake hook bumps the same counter, so a waiting loop rechecks deadlines whenever
    // the clock moves.
    MonotonicClock::addWakeHook([this] {
      {
        std::lock_guard lock(mutex_);
        ++wakeups_;
      }
      wake_.notify_all();
    });
  }
  ~DeadlineScheduler() {
    thread_.request_stop();
    wake_.notify_all();
  }
  void loop(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
      if (due_.empty()) {
        wake_.wait(lock, stop, [this] { return !due_.empty(); });
        continue;
      }
      auto first = due_.begin();
      // The multimap orders by deadline, so the first entry is the earliest; equal deadlines keep
      // the order in which they were scheduled.
      if (first->first > MonotonicClock::now()) {
        auto seen = wakeups_;
        auto woken = [this, seen] { return wakeups_ != seen; };
        // Under a manual clock, time moves only with a wake hook call, so the loop waits just for
        // wakeups; otherwise it also wakes at the deadline.
        if (MonotonicClock::isManual()) {
          wake_.wait(lock, stop, woken);
        } else {
          wake_.wait_until(lock, stop, first->first, woken);
        }
        continue;
      }
      Entry entry = std::move(first->second);
      due_.erase(first);
      lock.unlock();
      // Called without the lock, since async may take the queue's own lock or schedule more
      // delayed work here.
      entry.queue->async(std::move(entry.work));
      RunLoop::main().deadlineReached();
      entry = {};
      lock.lock();
    }
  }

  std::mutex mutex_;
  std::condition_variable_any wake_;
  std::multimap<DispatchQueue::Clock::time_point, Entry> due_;
  std::uint64_t wakeups_ = 0;  // new entries and clock moves since a wait began
  std::jthread thread_;
};

const char* globalLabel(QualityOfService qos) {
  switch (qos) {
    case QualityOfService::userInteractive:
      return "com.apple.root.user-interactive-qos";
    case QualityOfService::userInitiated:
      return "com.apple.root.user-initiated-qos";
    case QualityOfService::standard:
      return "com.apple.root.default-qos";
    case QualityOfService::utility:
      return "com.apple.root.utility-qos";
    case QualityOfService::background:
      return "com.apple.root.background-qos";
  }
  return "com.apple.root.default-qos";
}

}  // namespace

DispatchQueue& DispatchQueue::main() {
  // Never destroyed: other queues may still post to it while the process exits.
  static MainQueue* queue = new MainQueue;
  return *queue;
}

DispatchQueue& DispatchQueue::global(QualityOfService qos) {
  // Indexed by the QualityOfService value, five queues in enum order, each labelled by
  // globalLabel.
  static ThreadedQueue* queues[5] = {};
  static std::once_flag once;
  std::call_once(once, [] {
    // At least two workers each, even where hardware_concurrency cannot tell and returns zero.
    unsigned workers = std::max(2u, std::thread::hardware_concurrency());
    // Never destroyed: work may still be queued when the process ends.
    for (int i = 0; i < 5; ++i) queues[i] = new ThreadedQueue(globalLabel(QualityOfService(i)), workers);
  });
  return *queues[static_cast<int>(qos)];
}

std::shared_ptr<DispatchQueue> DispatchQueue::makeSerial(std::string label) {
  // A serial queue is a ThreadedQueue with one worker, so its items run one at a time in the order
  // queued.
  return std::make_shared<ThreadedQueue>(std::move(label), 1);
}

// Set only by perform, so it is null on any thread not running a work item.
DispatchQueue* DispatchQueue::current() { return currentQueue; }

// Used by serial and global queues; the main queue overrides it with a run-loop timer.
void DispatchQueue::asyncAfter(Clock::time_point deadline, Work work) {
  DeadlineScheduler::shared().schedule(deadline, this, std::move(work));
}

}  // namespace foundation
