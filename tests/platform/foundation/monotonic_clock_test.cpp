/*
 * Checks TestClock, which makes MonotonicClock manual while it exists: time stays put until
 * advanced, never goes backwards, and the real clock returns when the TestClock is destroyed.
 * Under a test clock, run on the main loop executes only what is already due and then returns
 * instead of waiting. Each advance followed by a run therefore releases the timers and delayed
 * blocks that have come due, in deadline order. Delayed work on other queues also waits for the
 * clock, while work posted from those queues still keeps a run going. Deadlines beyond the clock's
 * range stop at its end.
 */
#include "platform/foundation/monotonic_clock.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "platform/foundation/dispatch_queue.h"
#include "platform/foundation/run_loop.h"

namespace foundation {
namespace {

using std::chrono::milliseconds;

TEST(TestClock, MovesOnlyWhenAdvancedAndHandsBackTheRealClock) {
  auto before = MonotonicClock::now();
  {
    TestClock clock;
    EXPECT_TRUE(MonotonicClock::isManual());
    auto start = MonotonicClock::now();
    EXPECT_GE(start, before);
    EXPECT_EQ(MonotonicClock::now(), start);
    clock.advance(milliseconds(200));
    EXPECT_EQ(MonotonicClock::now() - start, milliseconds(200));
    clock.advance(milliseconds(-5));  // time never runs backwards
    EXPECT_EQ(MonotonicClock::now() - start, milliseconds(200));
  }
  EXPECT_FALSE(MonotonicClock::isManual());
}

// Under a test clock the run ends once nothing is due; what comes due later
// runs in the run after the clock has moved, in deadline order.
TEST(TestClock, MainQueueDelayedWorkAndTimersFireExactlyWhenTheirTimeComes) {
  TestClock clock;
  std::vector<std::string> fired;
  // A relative delay counts from the clock's time when the block is scheduled; the 300 ms case
  // passes an absolute deadline instead.
  DispatchQueue::main().asyncAfter(milliseconds(200), [&] {
    fired.push_back("main 200");
    EXPECT_TRUE(DispatchQueue::current() && DispatchQueue::current()->isMain());
  });
  RunLoop::main().addTimer(milliseconds(100), [&] { fired.push_back("timer 100"); });
  DispatchQueue::main().asyncAfter(MonotonicClock::now() + milliseconds(300), [&] { fired.push_back("main 300"); });

  EXPECT_EQ(RunLoop::main().run(), 0);
  EXPECT_TRUE(fired.empty());
  // At 199 ms only the 100 ms timer is due; the 200 ms block must wait until one more millisecond
  // makes it exactly due.
  clock.advance(milliseconds(199));
  EXPECT_EQ(RunLoop::main().run(), 0);
  EXPECT_EQ(fired, (std::vector<std::string>{"timer 100"}));
  clock.advance(milliseconds(1));
  EXPECT_EQ(RunLoop::main().run(), 0);
  EXPECT_EQ(fired, (std::vector<std::string>{"timer 100", "main 200"}));
  clock.advance(milliseconds(1000));
  EXPECT_EQ(RunLoop::main().run(), 0);
  EXPECT_EQ(fired, (std::vector<std::string>{"timer 100", "main 200", "main 300"}));
}

// A delay past the clock's range holds its deadline at the clock's end
// instead of wrapping it round into the past.
TEST(TestClock, DelaysPastTheClocksRangeWaitForever) {
  using Clock = MonotonicClock;
  TestClock clock;
  EXPECT_EQ(Clock::deadlineAfter(Clock::duration::max()), Clock::time_point::max());
  // The most negative delay gives a deadline already in the past rather than wrapping forward.
  EXPECT_LT(Clock::deadlineAfter(Clock::duration::min()), Clock::now());
  EXPECT_EQ(Clock::deadlineAfter(milliseconds(5)) - Clock::now(), milliseconds(5));
  bool fired = false;
  // Even after a century of advances, a timer at the maximum delay never fires. It is cancelled at
  // the end so the main loop holds no timer after the test.
  auto timer = RunLoop::main().addTimer(Clock::duration::max(), [&] { fired = true; });
  clock.advance(std::chrono::hours(24 * 365 * 100));
  EXPECT_EQ(RunLoop::main().run(), 0);
  EXPECT_FALSE(fired);
  RunLoop::main().cancelTimer(timer);
}

TEST(TestClock, OtherQueuesDelayedWorkWaitsForTheClockToo) {
  TestClock clock;
  auto queue = DispatchQueue::makeSerial("test.clock");
  std::promise<void> ran;
  queue->asyncAfter(milliseconds(50), [&] { ran.set_value(); });
  EXPECT_EQ(RunLoop::main().run(), 0);  // nothing due: the run does not wait for it
  auto future = ran.get_future();
  // The block must not run before the clock moves, even though its queue has its own thread.
  EXPECT_EQ(future.wait_for(milliseconds(0)), std::future_status::timeout);
  clock.advance(milliseconds(50));
  // Advancing alone releases the block; the long wait allows for the queue's thread being
  // scheduled late.
  EXPECT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(RunLoop::main().run(), 0);
}

TEST(TestClock, WorkOnOtherQueuesStillKeepsTheRunGoing) {
  TestClock clock;
  bool posted = false;
  // run must not return while the global block has yet to post to the main queue, even with no
  // deadline pending.
  DispatchQueue::global().async([&] { DispatchQueue::main().async([&] { posted = true; }); });
  EXPECT_EQ(RunLoop::main().run(), 0);
  EXPECT_TRUE(posted);
}

}  // namespace
}  // namespace foundation
