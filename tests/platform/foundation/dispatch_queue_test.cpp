/*
 * Runs dispatch queues against the main run loop, which each test calls to wait for its work and
 * whose return value it reads as a status. A serial queue runs blocks in the order they were
 * submitted and is current while it runs them. Work that hops from a global queue onto the main
 * queue runs on the thread that called run. Delayed work keeps run from returning until it fires.
 * A cancelled timer never fires, and stop ends a run with the status it is given.
 */
#include "platform/foundation/dispatch_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/foundation/run_loop.h"

namespace foundation {
namespace {

TEST(DispatchQueue, SerialQueueRunsInOrderAsItsOwnCurrentQueue) {
  auto queue = DispatchQueue::makeSerial("test.serial");
  std::vector<int> order;
  bool alwaysCurrent = true;
  for (int i = 0; i < 100; ++i) {
    queue->async([&, i] {
      order.push_back(i);
      alwaysCurrent = alwaysCurrent && DispatchQueue::current() == queue.get();
    });
  }
  EXPECT_EQ(RunLoop::main().run(), 0);  // returns once the queue is drained
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
  EXPECT_TRUE(alwaysCurrent);
  // Outside any block no queue is current, even on the thread that ran the loop.
  EXPECT_EQ(DispatchQueue::current(), nullptr);
}

TEST(DispatchQueue, MainQueueWorkRunsOnTheRunLoopThread) {
  // Taken on the test thread, which is the one that calls run below.
  auto mainThread = std::this_thread::get_id();
  std::atomic<bool> onMain = false;
  // The work starts on a global queue so that the hop onto the main queue comes from another
  // thread.
  DispatchQueue::global(QualityOfService::userInitiated).async([&] {
    DispatchQueue::main().async(
        [&] { onMain = std::this_thread::get_id() == mainThread && DispatchQueue::current()->isMain(); });
  });
  EXPECT_EQ(RunLoop::main().run(), 0);
  EXPECT_TRUE(onMain);
}

// Each queue runs its delayed work in deadline order and the loop stays alive
// until all of it ran; no order across queues is promised, as a loaded
// machine may run one queue's thread late.
TEST(DispatchQueue, DelayedWorkKeepsTheLoopAliveAndRunsInDeadlineOrderWithinEachQueue) {
  std::mutex mutex;
  std::vector<int> serialOrder;
  std::vector<int> mainOrder;
  auto queue = DispatchQueue::makeSerial("test.delayed");
  auto record = [&](std::vector<int>& order, int value) {
    return [&order, &mutex, value] {
      std::lock_guard l(mutex);
      order.push_back(value);
    };
  };
  // Each queue gets its later deadline first, so submission order and deadline order differ.
  queue->asyncAfter(std::chrono::milliseconds(40), record(serialOrder, 2));
  queue->asyncAfter(std::chrono::milliseconds(10), record(serialOrder, 1));
  DispatchQueue::main().asyncAfter(std::chrono::milliseconds(60), record(mainOrder, 2));
  DispatchQueue::main().asyncAfter(std::chrono::milliseconds(20), record(mainOrder, 1));
  EXPECT_EQ(RunLoop::main().run(), 0);
  EXPECT_EQ(serialOrder, (std::vector<int>{1, 2}));
  EXPECT_EQ(mainOrder, (std::vector<int>{1, 2}));
}

TEST(RunLoop, StopEndsTheRunWithItsStatusAndCancelledTimersNeverFire) {
  bool fired = false;
  // The hour-long timer would keep the run open; the 1 ms timer cancels it, so run returning shows
  // the cancel removed it.
  auto id = RunLoop::main().addTimer(std::chrono::hours(1), [&] { fired = true; });
  RunLoop::main().addTimer(std::chrono::milliseconds(1), [&] { RunLoop::main().cancelTimer(id); });
  EXPECT_EQ(RunLoop::main().run(), 0);
  EXPECT_FALSE(fired);

  // With activity held the loop would not finish by itself, so only stop(7) from the main-queue
  // block ends this run. The activity is released afterwards.
  RunLoop::main().retainActivity();
  DispatchQueue::main().async([] { RunLoop::main().stop(7); });
  EXPECT_EQ(RunLoop::main().run(), 7);
  RunLoop::main().releaseActivity();
}

}  // namespace
}  // namespace foundation
